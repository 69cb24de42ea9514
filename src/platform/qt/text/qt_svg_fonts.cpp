/*
 * Answers the SVG canvas's questions about fonts from the same Cell_fonts and Text_faces classes
 * that serve Qt text. Cell fonts are reduced to a family name and pixel metrics and cached here,
 * while widths are measured afresh on each call.
 */
#include "platform/qt/text/qt_svg_fonts.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <cstdint>

namespace {

constexpr std::size_t max_cached_fonts = 512;

} // namespace

const Svg_font& Qt_svg_fonts::font(Font_face face, int height)
{
    const long long key = (static_cast<long long>(face) << 32) | static_cast<std::uint32_t>(height);
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second;
    // Clearing ends the life of every Svg_font reference returned so far.
    if (fonts_.size() >= max_cached_fonts)
        fonts_.clear();
    // The cell belongs to cell_fonts_ and may go at its next call, so its values are copied into
    // the new entry straight away.
    const Cell_font& cell = cell_fonts_.font(face, height);
    // The family the font resolved to, so that other programs pick the same.
    Svg_font made{QFontInfo(cell.font).family().toStdString(), cell.font.pixelSize(), cell.ascent,
                  cell.cell_height};
    return fonts_.emplace(key, std::move(made)).first->second;
}

int Qt_svg_fonts::text_width(Font_face face, int height, std::string_view utf8)
{
    const Cell_font& cell = cell_fonts_.font(face, height);
    return QFontMetrics(cell.font).horizontalAdvance(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

Svg_text_face Qt_svg_fonts::text_face(std::string_view font_name)
{
    const Text_face& face = text_faces_.face(font_name);
    // Cap height is passed on as a fraction of the em, independent of the reference size: 180 cap
    // pixels in a 240 pixel em give 0.75.
    return Svg_text_face{face.family.toStdString(), face.cap_pixels / face.em_pixels, face.stretch,
                         face.font.bold(), face.font.italic()};
}
