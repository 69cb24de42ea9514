/*
 * Reads standard input to its end into one string, within a limit.
 */
#include "cli/standard_input.h"

#include "platform/errors.h"

#include <cerrno>
#include <unistd.h>

std::string read_standard_input(std::size_t limit)
{
    std::string bytes;
    constexpr std::size_t piece = 1024 * 1024;
    for (;;) {
        const std::size_t used = bytes.size();
        // Tested before each read, so exactly limit bytes pass and at most one piece more is held.
        if (used > limit)
            throw Io_error("Standard input holds more than " + std::to_string(limit >> 20) +
                           " MB: give the drawing as a file instead of -");
        bytes.resize(used + piece);
        const ssize_t got = ::read(STDIN_FILENO, bytes.data() + used, piece);
        if (got < 0 && errno == EINTR) {
            bytes.resize(used);
            continue;
        }
        if (got < 0)
            throw io_error_from_errno("Cannot read", "standard input");
        // A read may return less than a piece; cutting back removes the unused tail.
        bytes.resize(used + static_cast<std::size_t>(got));
        if (got == 0)
            return bytes;
    }
}
