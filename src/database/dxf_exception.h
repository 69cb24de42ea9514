#pragma once

#include "platform/errors.h"

// Raised by the drawing object for misuse of its layers.
class DXF_exception : public Exception {
public:
    using Exception::Exception;
};
