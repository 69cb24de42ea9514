// Level of detail on the QPainter canvas: texts too small to read drawn as
// the tint their letters leave on each pixel.

#include "platform/qt/painter_canvas.h"
#include "platform/qt/text/text_ink.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Cells are placed in fixed point with this many bits after the point.
constexpr int fixed_shift = 10;
constexpr double fixed_one = 1 << fixed_shift;
// Positions within this many pixels of the buffer fit in fixed point, with
// a letter's cells added.
constexpr double fixed_reach = 1 << 19;

// Texts with capitals higher than this many pixels, or letters more than
// so many times as wide, are drawn as letters.
constexpr double largest_tinted_cap = 4;
constexpr double widest_tinted_letters = 16;

// Coverage below this changes no pixel.
constexpr float least_coverage = 0.5F / 255;

// Kept from text to text on each painting thread.
struct Tint_buffers {
    std::vector<const Letter_ink*> letters;
    std::vector<float> coverage;
    QImage image;
};

Tint_buffers& tint_buffers()
{
    thread_local Tint_buffers buffers;
    return buffers;
}

} // namespace

void PainterCanvas::text_tint(const Text_frame& frame, std::string_view font_name, std::string_view utf8)
{
    if (utf8.empty())
        return;
    const Text_face& face = text_faces_.face(font_name);
    // The tint stands for letters a few pixels small; larger ones are drawn.
    if (std::hypot(frame.vx, frame.vy) > largest_tinted_cap ||
        std::hypot(frame.ux, frame.uy) * face.stretch > largest_tinted_cap * widest_tinted_letters) {
        text_framed(frame, font_name, utf8);
        return;
    }
    Tint_buffers& buffers = tint_buffers();
    buffers.letters.clear();
    shared_text_ink().for_each_letter(face, font_name, utf8,
                                      [&](const Letter_ink& letter) { buffers.letters.push_back(&letter); });
    // Letters stand apart by their advances, widened as the face is and
    // spaced as the text tracks.
    const double spacing = face.stretch * (frame.tracking > 0 && frame.tracking < 100 ? frame.tracking : 1.0);
    double length = 0;
    for (const Letter_ink* letter : buffers.letters)
        length += letter->advance * spacing;

    // The pixels the letters can reach, within those that can change.
    const double highest =
        Letter_ink::lowest + static_cast<double>(Letter_ink::rows) / Letter_ink::cells_per_cap;
    double left = frame.x, right = frame.x, top = frame.y, bottom = frame.y;
    for (const double along : {-1.0, length + 1})
        for (const double up : {Letter_ink::lowest, highest}) {
            const double x = frame.x + frame.ux * along + frame.vx * up;
            const double y = frame.y + frame.uy * along + frame.vy * up;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    const long long x0 = std::max<long long>(static_cast<long long>(std::floor(left)), area_.left);
    const long long y0 = std::max<long long>(static_cast<long long>(std::floor(top)), area_.top);
    const long long x1 = std::min<long long>(static_cast<long long>(std::ceil(right)), area_.right + 1);
    const long long y1 = std::min<long long>(static_cast<long long>(std::ceil(bottom)), area_.bottom + 1);
    if (x0 >= x1 || y0 >= y1)
        return;
    const int width = static_cast<int>(x1 - x0);
    const int height = static_cast<int>(y1 - y0);
    buffers.coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0F);

    // Each cell's ink goes to the pixel its centre falls in. Cells step
    // along and up the text by fixed screen vectors.
    const auto pixels_per_area =
        static_cast<float>(face.stretch * std::abs(frame.ux * frame.vy - frame.uy * frame.vx));
    constexpr double cell = 1.0 / Letter_ink::cells_per_cap;
    const double column_x = frame.ux * cell * face.stretch;
    const double column_y = frame.uy * cell * face.stretch;
    const double row_x = frame.vx * cell;
    const double row_y = frame.vy * cell;
    // From a letter's pen position to the centre of its lowest cell.
    const double cell_x = (column_x + row_x) / 2 + frame.vx * Letter_ink::lowest;
    const double cell_y = (column_y + row_y) / 2 + frame.vy * Letter_ink::lowest;
    // In fixed point, so that a cell costs a few additions: buffer positions
    // stay far below the range.
    const auto fixed = [](double pixels) {
        return static_cast<std::int32_t>(std::lround(pixels * fixed_one));
    };
    const std::int32_t fixed_column_x = fixed(column_x);
    const std::int32_t fixed_column_y = fixed(column_y);
    const std::int32_t fixed_row_x = fixed(row_x);
    const std::int32_t fixed_row_y = fixed(row_y);
    double pen = 0;
    for (const Letter_ink* letter : buffers.letters) {
        // Letters are set at quarter pixels along the rows, rounded down, and
        // on whole rows.
        const double pen_x = std::floor((frame.x + frame.ux * pen) * 4) / 4;
        const double pen_y = std::round(frame.y + frame.uy * pen);
        const double letter_x = pen_x - static_cast<double>(x0) + cell_x;
        const double letter_y = pen_y - static_cast<double>(y0) + cell_y;
        pen += letter->advance * spacing;
        // A letter this far off the buffer has no cell on it.
        if (std::abs(letter_x) > fixed_reach || std::abs(letter_y) > fixed_reach)
            continue;
        const std::int32_t start_x = fixed(letter_x);
        const std::int32_t start_y = fixed(letter_y);
        for (const Letter_ink::Cell& c : letter->cells) {
            // Shifting right rounds down, for negative numbers too.
            const std::int32_t x = (start_x + c.column * fixed_column_x + c.row * fixed_row_x) >> fixed_shift;
            const std::int32_t y = (start_y + c.column * fixed_column_y + c.row * fixed_row_y) >> fixed_shift;
            if (static_cast<std::uint32_t>(x) < static_cast<std::uint32_t>(width) &&
                static_cast<std::uint32_t>(y) < static_cast<std::uint32_t>(height))
                buffers.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(x)] += c.ink * pixels_per_area;
        }
    }

    if (buffers.image.width() < width || buffers.image.height() < height)
        buffers.image = QImage(std::max(width, buffers.image.width()),
                               std::max(height, buffers.image.height()), QImage::Format_ARGB32_Premultiplied);
    const int red = static_cast<int>(font_colour_ & 0xFF);
    const int green = static_cast<int>((font_colour_ >> 8) & 0xFF);
    const int blue = static_cast<int>((font_colour_ >> 16) & 0xFF);
    bool inked = false;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(buffers.image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float coverage = buffers.coverage[static_cast<std::size_t>(y * width + x)];
            if (coverage < least_coverage) {
                line[x] = 0;
                continue;
            }
            const int alpha = static_cast<int>(std::lround(std::min(coverage, 1.0F) * 255));
            line[x] = qPremultiply(qRgba(red, green, blue, alpha));
            inked = true;
        }
    }
    if (inked)
        painter_.drawImage(QPoint(static_cast<int>(x0), static_cast<int>(y0)), buffers.image,
                           QRect(0, 0, width, height));
}
