/*
 * Provides an output that runs out of room, and the CR LF text that tests compare against.
 */
#include "support/string_output.h"

#include "platform/errors.h"

void Failing_output::write(std::string_view text)
{
    // A text that does not fit is refused whole, leaving written unchanged.
    if (text.size() > remaining_) {
        throw Io_error("Write failed: No space left on device");
    }
    remaining_ -= text.size();
    written.append(text);
}

std::string crlf_lines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (const std::string_view line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}
