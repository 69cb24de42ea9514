/*
 * Turns the current errno into an Io_error that names the action and path.
 */
#include "platform/errors.h"

#include <cerrno>
#include <cstring>

Io_error io_error_from_errno(const std::string& what, const std::string& path)
{
    // Saved first, because building the strings below may change errno.
    const int code = errno;
    return Io_error(what + " " + path + ": " + std::strerror(code));
}
