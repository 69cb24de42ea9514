#include "platform/qt/painter_canvas.h"

#include "geometry/display_text.h"
#include "platform/canvas_shapes.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::size_t max_cached_pens = 32;
// Above this box size the raster engine's own ellipse goes wrong; a path does not.
constexpr long long largest_plain_ellipse = 1 << 15;
// Above this box size whole-degree/16 arc angles are visibly off at the ends.
constexpr long long largest_plain_arc = 1024;
constexpr int sixteenths_per_turn = 360 * 16;

QColor to_qcolor(Screen_colour colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The file's bytes as shown. Most texts are plain ASCII and need no decoding.
QString display_qstring(std::string_view bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string shown = display_text(bytes);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

} // namespace

// The segment to give a flat-capped 1-pixel QPainter pen so that it paints
// `from` and leaves out `to`. QPainter always leaves out the end with the
// larger coordinate along the line's main axis; when that is `from`, moving the
// line half a pixel along itself toward `from` moves the painted run one pixel
// on. The other coordinate then goes up to QPainter's 1/64 grid, so rounding
// can never drop `from` itself.
QLineF PainterCanvas::one_pixel_segment(Screen_point from, Screen_point to)
{
    const double dx = static_cast<double>(from.X) - to.X;
    const double dy = static_cast<double>(from.Y) - to.Y;
    const bool along_x = std::abs(dx) >= std::abs(dy);
    const double main_step = along_x ? dx : dy;
    if (main_step < 0.0)
        return QLineF(from.X, from.Y, to.X, to.Y);
    const double shift = 0.5 / main_step;
    auto on_grid = [](double v) { return std::ceil(v * 64.0 + 0.5) / 64.0; };
    if (along_x)
        return QLineF(from.X + 0.5, on_grid(from.Y + dy * shift), to.X + 0.5, on_grid(to.Y + dy * shift));
    return QLineF(on_grid(from.X + dx * shift), from.Y + 0.5, on_grid(to.X + dx * shift), to.Y + 0.5);
}

PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter)
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    const QPaintDevice* device = painter_.device();
    const QRect device_rect(0, 0, device->width(), device->height());
    const QTransform transform = painter_.combinedTransform();
    visible_ = transform.isIdentity() ? device_rect : transform.inverted().mapRect(device_rect);
    // A painter cut to a part of its device (a tile) can change that part only.
    if (painter_.hasClipping())
        visible_ &= painter_.clipBoundingRect().toAlignedRect();
    area_ = Pixel_area{visible_.left(), visible_.top(), visible_.right(), visible_.bottom()};
    prepare_line_pixels();

    pens_.reserve(max_cached_pens);
    painter_.setPen(cached_pen(pen_colour_, pen_width_));
    painter_.setBrush(Qt::NoBrush);
    painter_.setBackgroundMode(Qt::TransparentMode);
}

std::optional<Pixel_area> PainterCanvas::visible_area() const
{
    return area_;
}

void PainterCanvas::set_pen_colour(Screen_colour colour)
{
    pen_colour_ = colour;
}

void PainterCanvas::set_pen_width(int width)
{
    pen_width_ = width;
}

void PainterCanvas::set_brush(Brush_style style, Screen_colour colour)
{
    brush_style_ = style;
    if (style == Brush_style::solid) {
        // Text cells take the brush as their background, as filled figures do.
        const QBrush brush(to_qcolor(colour));
        painter_.setBrush(brush);
        painter_.setBackground(brush);
        painter_.setBackgroundMode(Qt::OpaqueMode);
    } else {
        painter_.setBrush(Qt::NoBrush);
        painter_.setBackgroundMode(Qt::TransparentMode);
    }
}

void PainterCanvas::set_font_height(int height)
{
    if (height != font_height_)
        font_ = nullptr;
    font_height_ = height;
}

void PainterCanvas::set_font_colour(Screen_colour colour)
{
    font_colour_ = colour;
}

void PainterCanvas::set_font_face(Font_face face)
{
    if (face != font_face_)
        font_ = nullptr;
    font_face_ = face;
}

void PainterCanvas::move_to(Screen_point p)
{
    position_ = p;
}

void PainterCanvas::line_to(Screen_point p)
{
    const Screen_point from = position_;
    position_ = p;
    if (from == p)
        return; // the end point is left out, so nothing remains
    if (segment_misses(area_, from, p, pen_width_))
        return;
    if (draws_quick_wide()) {
        const Screen_point ends[] = {from, p};
        quick_wide_path(ends, 2, false);
        return;
    }
    if (effective_pen_width(pen_width_) == 1 && dashes_.isEmpty()) {
        segments_.clear();
        segments_.push_back(one_pixel_segment(from, p));
        draw_thin_lines();
        return;
    }
    use_line_pen();
    if (effective_pen_width(pen_width_) == 1)
        painter_.drawLine(one_pixel_segment(from, p));
    else
        painter_.drawLine(QPoint(from.X, from.Y), QPoint(p.X, p.Y));
}

void PainterCanvas::prepare_line_pixels()
{
    // Pixels can be written where the painter would put them: on an image,
    // untransformed, cut to a rectangle at most.
    QPaintDevice* device = painter_.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return;
    auto& image = static_cast<QImage&>(*device);
    if (!Line_pixels::writes_to(image) || painter_.combinedTransform().type() != QTransform::TxNone)
        return;
    if (painter_.hasClipping() && painter_.clipRegion().rectCount() != 1)
        return;
    line_pixels_.emplace(image, visible_);
}

bool PainterCanvas::writes_line_pixels() const
{
    // Shapes that move the painter (pictures, texts) put it back after.
    return line_pixels_ && painter_.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter_.worldTransform().type() == QTransform::TxNone;
}

std::uint32_t PainterCanvas::pen_argb() const
{
    return to_qcolor(pen_colour_).rgb();
}

void PainterCanvas::draw_thin_lines()
{
    // With level of detail, the lines QPainter would not cut are written
    // straight into the image, the same pixels at a fraction of the cost.
    if (level_of_detail() && writes_line_pixels()) {
        const std::uint32_t argb = pen_argb();
        std::size_t kept = 0;
        for (const QLineF& line : segments_) {
            if (line_pixels_->holds(line))
                line_pixels_->thin_line(line, argb);
            else
                segments_[kept++] = line;
        }
        segments_.resize(kept);
        if (segments_.empty())
            return;
    }
    use_line_pen();
    painter_.drawLines(segments_.data(), static_cast<int>(segments_.size()));
}

void PainterCanvas::segments(const Screen_point* ends, int count)
{
    if (count <= 0)
        return;
    // Wider or dashed pens draw each segment as line_to does: a dash
    // pattern starts anew with each.
    if (effective_pen_width(pen_width_) != 1 || !dashes_.isEmpty()) {
        Canvas::segments(ends, count);
        return;
    }
    segments_.clear();
    for (int i = 0; i < count; ++i) {
        const Screen_point from = ends[2 * i];
        const Screen_point to = ends[2 * i + 1];
        if (!(from == to) && !segment_misses(area_, from, to, pen_width_))
            segments_.push_back(one_pixel_segment(from, to));
    }
    position_ = ends[2 * count - 1];
    if (!segments_.empty())
        draw_thin_lines();
}

void PainterCanvas::ellipse(Screen_point a, Screen_point b)
{
    const long long left = std::min(a.X, b.X);
    const long long top = std::min(a.Y, b.Y);
    const long long right = std::max(a.X, b.X);
    const long long bottom = std::max(a.Y, b.Y);
    if (right - left < 1 || bottom - top < 1 || box_misses(area_, left, top, right, bottom, pen_width_))
        return;
    use_line_pen();
    // QPainter's rectangle includes its right and bottom edge: one less each way.
    const QRectF rect(static_cast<double>(left), static_cast<double>(top),
                      static_cast<double>(right - left - 1), static_cast<double>(bottom - top - 1));
    if (right - left <= largest_plain_ellipse && bottom - top <= largest_plain_ellipse) {
        if (draws_quick_wide() && painter_.brush().style() == Qt::NoBrush) {
            quick_wide_ellipse(rect, nullptr);
            return;
        }
        painter_.drawEllipse(rect);
        return;
    }
    path_.clear();
    path_.addEllipse(rect);
    painter_.drawPath(path_);
}

void PainterCanvas::arc(Screen_point a, Screen_point b, Screen_point start, Screen_point end)
{
    const Shape_box box = shape_box(a, b);
    if (box.width() < 1 || box.height() < 1 ||
        box_misses(area_, box.left, box.top, box.right, box.bottom, pen_width_))
        return;
    const Arc_sweep sweep = arc_sweep(box, start, end);

    use_line_pen();
    const QRectF rect(static_cast<double>(box.left), static_cast<double>(box.top),
                      static_cast<double>(box.width() - 1), static_cast<double>(box.height() - 1));
    if (box.width() <= largest_plain_arc && box.height() <= largest_plain_arc) {
        const int start16 = static_cast<int>(std::lround(sweep.start_degrees * 16.0));
        const int sweep16 =
            std::clamp(static_cast<int>(std::lround(sweep.sweep_degrees * 16.0)), 1, sixteenths_per_turn);
        if (draws_quick_wide()) {
            const int angles[] = {start16, sweep16};
            quick_wide_ellipse(rect, angles);
            return;
        }
        painter_.drawArc(rect, start16, sweep16);
        return;
    }
    path_.clear();
    path_.arcMoveTo(rect, sweep.start_degrees);
    path_.arcTo(rect, sweep.start_degrees, sweep.sweep_degrees);
    painter_.strokePath(path_, painter_.pen());
}

void PainterCanvas::polygon(const Screen_point* points, int count)
{
    if (count <= 0 || points_miss(area_, points, count, pen_width_))
        return;
    if (draws_quick_wide()) {
        if (painter_.brush().style() != Qt::NoBrush) {
            painter_.setPen(Qt::NoPen);
            painter_.drawPolygon(to_qpoints(points, count), count);
            forget_painter_pen();
        }
        quick_wide_path(points, count, true);
        return;
    }
    use_line_pen();
    painter_.drawPolygon(to_qpoints(points, count), count);
}

void PainterCanvas::polyline(const Screen_point* points, int count)
{
    if (count <= 1 || points_miss(area_, points, count, pen_width_))
        return;
    if (draws_quick_wide()) {
        quick_wide_path(points, count, false);
        return;
    }
    use_line_pen();
    if (effective_pen_width(pen_width_) > 1 || !dashes_.isEmpty()) {
        // One stroke, so that a dash pattern runs on from segment to segment.
        painter_.drawPolyline(to_qpoints(points, count), count);
        return;
    }
    // Thin polylines are their segments, each without its end point, the
    // last point left out as line_to leaves it.
    segments_.clear();
    for (int i = 1; i < count; ++i)
        if (!(points[i - 1] == points[i]))
            segments_.push_back(one_pixel_segment(points[i - 1], points[i]));
    draw_thin_lines();
}

void PainterCanvas::text_out(Screen_point top_left, std::string_view text)
{
    if (text.empty() || font_height_ == 0)
        return;
    if (text_misses(area_, top_left, text.size(), highest_text_cell(font_height_), pen_width_))
        return;
    const Cell_font& font = current_font();
    if (text_misses(area_, top_left, text.size(), font.cell_height, pen_width_))
        return;
    use_text_pen();
    painter_.drawText(QPoint(top_left.X, top_left.Y + font.ascent), display_qstring(text));
}

void PainterCanvas::text_framed(const Text_frame& frame, std::string_view font_name, std::string_view utf8)
{
    if (utf8.empty())
        return;
    const Text_face& face = text_faces_.face(font_name);
    // Face units: x along the baseline, y down from it; one cap height is
    // face.cap_pixels of them.
    const double k = 1 / face.cap_pixels;
    const QTransform place(face.stretch * frame.ux * k, face.stretch * frame.uy * k, -frame.vx * k,
                           -frame.vy * k, frame.x, frame.y);
    if (!place.isInvertible())
        return;
    use_text_pen();
    const bool tracked = frame.tracking != 1 && frame.tracking > 0 && frame.tracking < 100;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (!tracked && frame.uy == 0 && frame.vx == 0 &&
        glyph_runs_.draw(painter_, face, frame.x, frame.y, frame.ux * k, -frame.vy * k, text))
        return;
    const QTransform before = painter_.transform();
    if (tracked) {
        QFont spaced = face.font;
        spaced.setLetterSpacing(QFont::PercentageSpacing, frame.tracking * 100);
        painter_.setFont(spaced);
    } else {
        painter_.setFont(face.font);
    }
    font_ = nullptr; // the cell font must be set again before the next text_out
    painter_.setTransform(place, true);
    painter_.drawText(QPointF(0, 0), text);
    painter_.setTransform(before);
}

void PainterCanvas::set_pixel(Screen_point p, Screen_colour colour)
{
    if (!visible_.contains(p.X, p.Y))
        return;
    painter_.fillRect(QRect(p.X, p.Y, 1, 1), to_qcolor(colour));
}

void PainterCanvas::use_line_pen()
{
    use_pen(pen_colour_, effective_pen_width(pen_width_));
}

void PainterCanvas::use_text_pen()
{
    // Text ignores the pen's width, so any width in the text colour will do.
    if (painter_pen_colour_ != font_colour_)
        use_pen(font_colour_, painter_pen_width_);
}

void PainterCanvas::use_pen(Screen_colour colour, int width)
{
    if (colour == painter_pen_colour_ && width == painter_pen_width_ && painter_dash_serial_ == dash_serial_)
        return;
    if (dashes_.isEmpty()) {
        painter_.setPen(cached_pen(colour, width));
    } else {
        // Flat ends, so that dashes and gaps keep their lengths; the pattern
        // counts in pen widths.
        QPen pen(QBrush(to_qcolor(colour)), width, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
        QList<qreal> pattern = dashes_;
        for (qreal& length : pattern)
            length /= width;
        pen.setDashPattern(pattern);
        painter_.setPen(pen);
    }
    painter_pen_colour_ = colour;
    painter_pen_width_ = width;
    painter_dash_serial_ = dash_serial_;
}

void PainterCanvas::set_dash_pattern(const double* pixels, int count)
{
    const auto size = static_cast<qsizetype>(std::max(count, 0));
    if (size == dashes_.size() && std::equal(pixels, pixels + size, dashes_.cbegin()))
        return;
    dashes_.clear();
    // QPainter takes an even count of positive lengths only.
    if (size >= 2 && size % 2 == 0 && std::all_of(pixels, pixels + size, [](double d) { return d > 0; }))
        dashes_ = QList<qreal>(pixels, pixels + size);
    ++dash_serial_;
}

// Pens are kept, so switching between a few colours rebuilds nothing.
const QPen& PainterCanvas::cached_pen(Screen_colour colour, int width)
{
    width = effective_pen_width(width);
    for (const Cached_pen& cached : pens_)
        if (cached.colour == colour && cached.width == width)
            return cached.pen;
    // Width 1 leaves out the end point of every segment, as line_to must.
    QPen pen(QBrush(to_qcolor(colour)), width, Qt::SolidLine, width == 1 ? Qt::FlatCap : Qt::RoundCap,
             Qt::RoundJoin);
    if (pens_.size() < max_cached_pens) {
        pens_.push_back({colour, width, std::move(pen)});
        return pens_.back().pen;
    }
    Cached_pen& slot = pens_[next_pen_slot_];
    next_pen_slot_ = (next_pen_slot_ + 1) % max_cached_pens;
    slot = {colour, width, std::move(pen)};
    return slot.pen;
}

const Cell_font& PainterCanvas::current_font()
{
    if (font_ != nullptr)
        return *font_;
    font_ = &fonts_.font(font_face_, font_height_);
    painter_.setFont(font_->font);
    return *font_;
}

const QPoint* PainterCanvas::to_qpoints(const Screen_point* points, int count)
{
    points_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points_[static_cast<std::size_t>(i)] = QPoint(points[i].X, points[i].Y);
    return points_.data();
}
