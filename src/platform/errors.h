#pragma once

#include <stdexcept>
#include <string>

// The general error: one message text. DXF_exception and DXF_read_exception
// derive from it; the layers raise it directly.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// A file could not be opened, read or written. The text carries the operating
// system's description of the failure.
class Io_error : public Exception {
public:
    using Exception::Exception;
};

// Builds an Io_error from the current errno: "<what> <path>: <system text>".
Io_error io_error_from_errno(const std::string& what, const std::string& path);
