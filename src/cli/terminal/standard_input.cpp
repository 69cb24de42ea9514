#include "cli/terminal/standard_input.h"

#include "platform/errors.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

std::string read_standard_input(std::size_t limit)
{
    // Kept in pieces of their own until the end: a string grown as it
    // comes would hold up to twice the limit at its last doubling.
    constexpr std::size_t piece_size = 1024 * 1024;
    std::vector<std::string> pieces;
    std::size_t total = 0;
    for (;;) {
        if (total > limit)
            throw Io_error("Standard input holds more than " + std::to_string(limit >> 20) +
                           " MB: give the drawing as a file instead of -");
        if (pieces.empty() || pieces.back().size() == piece_size) {
            pieces.emplace_back();
            pieces.back().reserve(piece_size);
        }
        std::string& piece = pieces.back();
        const std::size_t used = piece.size();
        piece.resize(piece_size);
        const ssize_t got = ::read(STDIN_FILENO, piece.data() + used, piece_size - used);
        if (got < 0 && errno == EINTR) {
            piece.resize(used);
            continue;
        }
        if (got < 0)
            throw io_error_from_errno("Cannot read", "standard input");
        piece.resize(used + static_cast<std::size_t>(got));
        total += static_cast<std::size_t>(got);
        if (got == 0)
            break;
    }
    std::string bytes;
    bytes.reserve(total);
    for (std::string& piece : pieces) {
        bytes += piece;
        std::string().swap(piece); // each piece goes as it is copied
    }
    return bytes;
}
