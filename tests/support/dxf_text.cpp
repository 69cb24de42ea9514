/*
 * Flattens code and value pairs into one text: {0, "EOF"} becomes "0\r\nEOF\r\n" with the default
 * line end.
 */
#include "support/dxf_text.h"

std::string dxf_text(std::initializer_list<Dxf_pair> pairs, std::string_view line_end)
{
    std::string text;
    for (const auto& [code, value] : pairs) {
        text += std::to_string(code);
        text += line_end;
        text += value;
        text += line_end;
    }
    return text;
}
