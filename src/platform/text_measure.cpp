/*
 * Gives the advance of a text in cap heights, either from the one measure installed for the whole
 * program or from a count of characters times a typical width. The pointer is read at each call,
 * so a new measure counts from the next text on.
 */
#include "platform/text_measure.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

Text_measure* installed_measure = nullptr;

// Average advances per character, in cap heights: shape fonts draw letters
// about as wide as tall plus a gap; proportional TrueType faces are narrower.
constexpr double shape_font_advance = 1.0;
constexpr double truetype_advance = 0.8;

std::string lower_ascii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

void install_text_measure(Text_measure* measure)
{
    installed_measure = measure;
}

double text_advance(std::string_view font_name, std::string_view utf8)
{
    if (installed_measure != nullptr)
        return installed_measure->advance(font_name, utf8);
    return estimated_text_advance(font_name, utf8);
}

double estimated_text_advance(std::string_view font_name, std::string_view utf8)
{
    std::size_t characters = 0;
    // UTF-8 continuation bytes (10xxxxxx) are passed over, so the two bytes C3 A9 count as one
    // character: 1.0 for a shape font, 0.8 for a TrueType one.
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    const double each = is_truetype_font_name(font_name) ? truetype_advance : shape_font_advance;
    return each * static_cast<double>(characters);
}

bool is_truetype_font_name(std::string_view font_name)
{
    // Without a '|', find gives npos and substr keeps the whole name.
    const std::string lower = lower_ascii(font_name.substr(0, font_name.find('|')));
    return lower.ends_with(".ttf") || lower.ends_with(".ttc") || lower.ends_with(".otf") ||
           lower.find(' ') != std::string::npos;
}
