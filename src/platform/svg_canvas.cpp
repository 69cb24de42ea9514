/*
 * Turns drawing calls into SVG elements. A call builds its text in element_ and hands it to the
 * output with write_element, which empties the buffer for the next call. The constructor writes
 * the root and an outer group with the defaults, and finish closes them, so it has to come last.
 * Stroked shapes go into inner groups that use_stroke opens when colour or width changes. Fills,
 * texts and single pixels land in whatever group is open, which is why they name their own fill
 * and switch the stroke off.
 */
#include "platform/svg_canvas.h"

#include "geometry/display_text.h"
#include "platform/canvas_shapes.h"
#include "platform/ring_clip.h"
#include "platform/xml_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>

namespace {

// CSS pixels are 96 to the inch, so a width of 960 pixels is written as 254 mm.
constexpr double millimetres_per_pixel = 25.4 / 96.0;

struct Svg_point {
    double x = 0.0;
    double y = 0.0;
};

Svg_point pixel_centre(Screen_point p)
{
    return {p.X + 0.5, p.Y + 0.5};
}

// Three decimals place anything well inside a pixel; trailing zeros go.
void append_number(std::string& out, double value)
{
    char digits[64];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
    // The buffer is too short for huge values in fixed notation, such as 1e60; they become 0 so
    // that the attribute stays well formed.
    if (error != std::errc()) {
        out += '0';
        return;
    }
    const char* last = end;
    // The point stops this loop, so zeros of the whole part survive: "100.000" becomes "100." and
    // then "100", "12.500" becomes "12.5".
    while (last[-1] == '0')
        --last;
    if (last[-1] == '.')
        --last;
    const std::string_view number(digits, static_cast<std::size_t>(last - digits));
    // A small negative value such as -0.0004 rounds to "-0.000", which is trimmed to "-0".
    out += number == "-0" ? std::string_view("0") : number;
}

void append_number(std::string& out, long long value)
{
    char digits[24];
    // The longest long long takes 20 characters, so the conversion cannot run out of room.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void append_point(std::string& out, Svg_point p)
{
    append_number(out, p.x);
    out += ',';
    append_number(out, p.y);
}

// The points' pixel centres, separated by spaces, as a points attribute.
void append_pixel_centres(std::string& out, const Screen_point* points, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ' ';
        append_point(out, pixel_centre(points[i]));
    }
}

// Screen colours are 0x00BBGGRR.
void append_colour(std::string& out, Screen_colour colour)
{
    constexpr char hex[] = "0123456789abcdef";
    out += '#';
    // Red sits in the lowest byte and is written first: 0x00FF8000 gives #0080ff.
    for (const int shift : {0, 8, 16}) {
        const unsigned byte = (colour >> shift) & 0xFFu;
        out += hex[byte >> 4];
        out += hex[byte & 0xFu];
    }
}

// The flat-ended 1-pixel stroke that covers the pixels from `from` up to, not
// including, `to`: through the pixel centres, moved back half a pixel along
// the main axis, so that it starts where from's pixel starts and stops where
// to's pixel starts.
std::pair<Svg_point, Svg_point> thin_segment(Screen_point from, Screen_point to)
{
    // The subtraction is done in doubles, since the difference of two 32-bit coordinates may not
    // fit in 32 bits.
    const double dx = static_cast<double>(to.X) - from.X;
    const double dy = static_cast<double>(to.Y) - from.Y;
    // Zero when both points are the same, and the divisions below would fail; callers leave such
    // segments out first.
    const double main_step = std::max(std::abs(dx), std::abs(dy));
    // From (10, 5) to (14, 7) the shifts are 0 and 0.25, giving (10, 5.25) to (14, 7.25). Leftward
    // from x = 14 to x = 10 the shift is 1, so the stroke runs from 15 to 11 and covers pixels 14
    // down to 11.
    const double back_x = 0.5 - 0.5 * dx / main_step;
    const double back_y = 0.5 - 0.5 * dy / main_step;
    return {{from.X + back_x, from.Y + back_y}, {to.X + back_x, to.Y + back_y}};
}

// The ellipse through the centres of the box's outer pixels.
struct Svg_ellipse {
    double centre_x, centre_y, semi_x, semi_y;

    // A box with left 10 and width 5 has its centre at 12.5 and a half axis of 2, so the curve
    // runs from 10.5 to 14.5, the centres of pixels 10 and 14.
    explicit Svg_ellipse(const Shape_box& box)
        : centre_x(static_cast<double>(box.left) + static_cast<double>(box.width()) / 2.0),
          centre_y(static_cast<double>(box.top) + static_cast<double>(box.height()) / 2.0),
          semi_x(static_cast<double>(box.width() - 1) / 2.0),
          semi_y(static_cast<double>(box.height() - 1) / 2.0)
    {
    }

    // The point at parameter `degrees`, counter-clockwise on the screen.
    Svg_point at(double degrees) const
    {
        const double radians = degrees * std::numbers::pi / 180.0;
        // The sine is subtracted because y grows downwards on the screen.
        return {centre_x + semi_x * std::cos(radians), centre_y - semi_y * std::sin(radians)};
    }
};

// An elliptic arc counter-clockwise on the screen, which in SVG's y-down
// coordinates is the negative sweep direction.
void append_arc_to(std::string& out, const Svg_ellipse& ellipse, double sweep_degrees, Svg_point to)
{
    out += " A ";
    append_number(out, ellipse.semi_x);
    out += ',';
    append_number(out, ellipse.semi_y);
    // The flags are rotation, large arc and sweep direction. At exactly 180 degrees both values of
    // the large-arc flag give the same half.
    out += sweep_degrees > 180.0 ? " 0 1 0 " : " 0 0 0 ";
    append_point(out, to);
}

} // namespace

// The size is given in millimetres while the viewBox counts pixels, so later elements can use
// pixel coordinates as they are. The area's borders are inclusive: a width of 100 covers x from 0
// to 99.
Svg_canvas::Svg_canvas(Text_output& out, int width, int height, std::string_view title, Svg_fonts& fonts,
                       std::optional<Screen_colour> background)
    : out_(out), fonts_(fonts), area_{0, 0, width - 1, height - 1}
{
    element_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"";
    append_number(element_, width * millimetres_per_pixel);
    element_ += "mm\" height=\"";
    append_number(element_, height * millimetres_per_pixel);
    element_ += "mm\" viewBox=\"0 0 ";
    append_number(element_, static_cast<long long>(width));
    element_ += ' ';
    append_number(element_, static_cast<long long>(height));
    element_ += "\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\">\n<title>";
    append_xml_text(element_, title);
    element_ += "</title>\n";
    if (background) {
        element_ += "<rect width=\"";
        append_number(element_, static_cast<long long>(width));
        element_ += "\" height=\"";
        append_number(element_, static_cast<long long>(height));
        element_ += "\" fill=\"";
        append_colour(element_, *background);
        element_ += "\"/>\n";
    }
    // SVG fills shapes black by default; fill="none" here keeps shapes drawn without a solid brush
    // hollow.
    element_ += "<g fill=\"none\" fill-rule=\"evenodd\" stroke-linejoin=\"round\">\n";
    write_element();
}

void Svg_canvas::finish()
{
    // The inner stroke group has to close before the outer group and the root.
    if (group_open_)
        element_ += "</g>\n";
    group_open_ = false;
    element_ += "</g>\n</svg>\n";
    write_element();
}

void Svg_canvas::set_brush(Brush_style style, Screen_colour colour)
{
    brush_style_ = style;
    brush_colour_ = colour;
}

void Svg_canvas::line_to(Screen_point p)
{
    const Screen_point from = position_;
    // The position moves on even when nothing is drawn, so the next segment starts at the right
    // place.
    position_ = p;
    if (from == p)
        return; // the end point is left out, so nothing remains
    // Tested before use_stroke, so a segment out of view opens no group.
    if (segment_misses(area_, from, p, pen_width_))
        return;
    use_stroke();
    element_ += "<polyline points=\"";
    // A thin solid line is shifted to leave out its end pixel. Wide or dashed ones run from pixel
    // centre to pixel centre.
    if (effective_pen_width(pen_width_) == 1 && dashes_.empty()) {
        const auto [start, end] = thin_segment(from, p);
        append_point(element_, start);
        element_ += ' ';
        append_point(element_, end);
    } else {
        append_point(element_, pixel_centre(from));
        element_ += ' ';
        append_point(element_, pixel_centre(p));
    }
    element_ += '"';
    append_dashes();
    element_ += "/>\n";
    write_element();
}

void Svg_canvas::ellipse(Screen_point a, Screen_point b)
{
    const Shape_box box = shape_box(a, b);
    if (box.width() < 1 || box.height() < 1 ||
        box_misses(area_, box.left, box.top, box.right, box.bottom, pen_width_))
        return;
    use_stroke();
    const Svg_ellipse shape(box);
    // SVG draws no ellipse with a zero radius, so this case becomes a line. At stroke width 1 the
    // square caps add half a pixel at both ends: a run from 10.5 to 14.5 covers 10 to 15, all five
    // pixels.
    if (shape.semi_x == 0.0 || shape.semi_y == 0.0) {
        // A box one pixel wide or high holds a straight run of pixels.
        element_ += "<polyline points=\"";
        append_point(element_, {shape.centre_x - shape.semi_x, shape.centre_y - shape.semi_y});
        element_ += ' ';
        append_point(element_, {shape.centre_x + shape.semi_x, shape.centre_y + shape.semi_y});
        element_ += "\" stroke-linecap=\"square\"/>\n";
        write_element();
        return;
    }
    // Equal box sides go through the same arithmetic, so the exact comparison is reliable.
    const bool circle = shape.semi_x == shape.semi_y;
    element_ += circle ? "<circle cx=\"" : "<ellipse cx=\"";
    append_number(element_, shape.centre_x);
    element_ += "\" cy=\"";
    append_number(element_, shape.centre_y);
    element_ += circle ? "\" r=\"" : "\" rx=\"";
    append_number(element_, shape.semi_x);
    if (!circle) {
        element_ += "\" ry=\"";
        append_number(element_, shape.semi_y);
    }
    element_ += '"';
    // The tag is still open here: fill and dashes are added as attributes before it closes.
    append_fill();
    append_dashes();
    element_ += "/>\n";
    write_element();
}

void Svg_canvas::arc(Screen_point a, Screen_point b, Screen_point start, Screen_point end)
{
    const Shape_box box = shape_box(a, b);
    if (box.width() < 1 || box.height() < 1 ||
        box_misses(area_, box.left, box.top, box.right, box.bottom, pen_width_))
        return;
    const Arc_sweep sweep = arc_sweep(box, start, end);
    const Svg_ellipse shape(box);
    use_stroke();
    element_ += "<path d=\"M ";
    // The path starts on the ellipse at the start angle, not at the point the caller gave, which
    // may lie off the curve.
    append_point(element_, shape.at(sweep.start_degrees));
    // From a start at 30 degrees the halves end at 210 and at 30 again.
    if (sweep.sweep_degrees >= 360.0) {
        // One arc cannot end where it starts: the whole ellipse is two halves.
        append_arc_to(element_, shape, 180.0, shape.at(sweep.start_degrees + 180.0));
        append_arc_to(element_, shape, 180.0, shape.at(sweep.start_degrees));
    } else {
        append_arc_to(element_, shape, sweep.sweep_degrees,
                      shape.at(sweep.start_degrees + sweep.sweep_degrees));
    }
    element_ += '"';
    append_dashes();
    element_ += "/>\n";
    write_element();
}

void Svg_canvas::polygon(const Screen_point* points, int count)
{
    // The count is checked first, so the visibility test gets at least one point.
    if (count <= 0 || points_miss(area_, points, count, pen_width_))
        return;
    use_stroke();
    element_ += "<polygon points=\"";
    append_pixel_centres(element_, points, count);
    element_ += '"';
    append_fill();
    append_dashes();
    element_ += "/>\n";
    write_element();
}

void Svg_canvas::polyline(const Screen_point* points, int count)
{
    // A single point has no segment, so nothing is drawn for it.
    if (count <= 1 || points_miss(area_, points, count, pen_width_))
        return;
    use_stroke();
    if (effective_pen_width(pen_width_) > 1 || !dashes_.empty()) {
        // One stroke, so that a dash pattern runs on from segment to segment.
        element_ += "<polyline points=\"";
        append_pixel_centres(element_, points, count);
        element_ += '"';
        append_dashes();
        element_ += "/>\n";
        write_element();
        return;
    }
    // Thin polylines are their segments, each without its end point, the
    // last point left out as line_to leaves it.
    if (std::adjacent_find(points, points + count, std::not_equal_to<>()) == points + count)
        return; // every point the same: nothing remains
    element_ += "<path d=\"";
    // The first move has no leading space; later ones need it to separate them from the number
    // before.
    const char* move = "M ";
    for (int i = 1; i < count; ++i) {
        // Repeated points have no direction, and thin_segment would divide by zero. For (0, 0),
        // (4, 0), (4, 3) the two segments cover x 0 to 3 in row 0 and y 0 to 2 in column 4; the
        // corner is drawn once and (4, 3) is left out.
        if (points[i - 1] == points[i])
            continue;
        const auto [start, end] = thin_segment(points[i - 1], points[i]);
        element_ += move;
        append_point(element_, start);
        element_ += " L ";
        append_point(element_, end);
        move = " M ";
    }
    element_ += "\"/>\n";
    write_element();
}

void Svg_canvas::text_out(Screen_point top_left, std::string_view text)
{
    if (text.empty() || font_height_ == 0)
        return;
    // This test needs only the font height, so texts it drops cost no font lookup. The second one
    // uses the cell height of the font found.
    if (text_misses(area_, top_left, text.size(), highest_text_cell(font_height_), pen_width_))
        return;
    const Svg_font& font = fonts_.font(font_face_, font_height_);
    if (text_misses(area_, top_left, text.size(), font.cell_height, pen_width_))
        return;

    const std::string shown = display_text(text);
    // Written before the text, because SVG paints later elements over earlier ones. The width is
    // measured from the same converted string that is shown.
    if (brush_style_ == Brush_style::solid) {
        // The cell's background, as the raster canvas paints it.
        element_ += "<rect x=\"";
        append_number(element_, static_cast<long long>(top_left.X));
        element_ += "\" y=\"";
        append_number(element_, static_cast<long long>(top_left.Y));
        element_ += "\" width=\"";
        append_number(element_, static_cast<long long>(fonts_.text_width(font_face_, font_height_, shown)));
        element_ += "\" height=\"";
        append_number(element_, static_cast<long long>(font.cell_height));
        element_ += "\" fill=\"";
        append_colour(element_, brush_colour_);
        element_ += "\" stroke=\"none\"/>\n";
    }
    element_ += "<text x=\"";
    append_number(element_, static_cast<long long>(top_left.X));
    element_ += "\" y=\"";
    // SVG places text by its baseline, so the ascent is added to the top: top 20 and ascent 12
    // give y = 32.
    append_number(element_, static_cast<long long>(top_left.Y) + font.ascent);
    element_ += "\" font-family=\"";
    append_xml_text(element_, font.family);
    element_ += "\" font-size=\"";
    append_number(element_, static_cast<long long>(font.em_pixels));
    element_ += "\" fill=\"";
    append_colour(element_, font_colour_);
    // Without xml:space="preserve", runs of blanks and blanks at the ends would collapse.
    element_ += "\" stroke=\"none\" xml:space=\"preserve\">";
    append_xml_text(element_, shown);
    element_ += "</text>\n";
    write_element();
}

// The name is ignored and a default-built face returned. text_framed uses its own ratio when the
// face's cap_per_em is not positive.
Svg_text_face Svg_fonts::text_face(std::string_view /*font_name*/)
{
    return Svg_text_face{};
}

void Svg_canvas::text_framed(const Text_frame& frame, std::string_view font_name, std::string_view utf8)
{
    if (utf8.empty())
        return;
    const Svg_text_face face = fonts_.text_face(font_name);
    // The text is set at one em per unit and the matrix scales one cap
    // height to the frame; y runs down in the face, up in the frame.
    const double k = face.cap_per_em > 0 ? face.cap_per_em : 0.73;
    // In SVG's order the first pair is a step along the baseline, the second a step down, the last
    // the origin. The stretch goes into the first pair alone, so it widens letters without making
    // them taller.
    const double matrix[6] = {face.stretch * frame.ux * k,
                              face.stretch * frame.uy * k,
                              -frame.vx * k,
                              -frame.vy * k,
                              frame.x,
                              frame.y};
    // Infinity or NaN would be written as words, which no SVG matrix accepts. Checking before the
    // first append leaves element_ untouched on return.
    for (const double value : matrix)
        if (!std::isfinite(value))
            return;
    element_ += "<text transform=\"matrix(";
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            element_ += ' ';
        append_number(element_, matrix[i]);
    }
    element_ += ")\" font-family=\"";
    append_xml_text(element_, face.family);
    element_ += "\" font-size=\"1\"";
    if (face.bold)
        element_ += " font-weight=\"bold\"";
    if (face.italic)
        element_ += " font-style=\"italic\"";
    element_ += " fill=\"";
    append_colour(element_, font_colour_);
    element_ += "\" stroke=\"none\" xml:space=\"preserve\">";
    append_xml_text(element_, utf8);
    element_ += "</text>\n";
    write_element();
}

void Svg_canvas::set_pixel(Screen_point p, Screen_colour colour)
{
    // The area's borders are inclusive, so a pixel on the right or bottom border is still drawn.
    if (p.X < area_.left || p.X > area_.right || p.Y < area_.top || p.Y > area_.bottom)
        return;
    element_ += "<rect x=\"";
    append_number(element_, static_cast<long long>(p.X));
    element_ += "\" y=\"";
    append_number(element_, static_cast<long long>(p.Y));
    element_ += "\" width=\"1\" height=\"1\" fill=\"";
    append_colour(element_, colour);
    element_ += "\" stroke=\"none\"/>\n";
    write_element();
}

std::optional<Pixel_area> Svg_canvas::visible_area() const
{
    return area_;
}

// Strokes of one colour and width share a group that names them once.
void Svg_canvas::use_stroke()
{
    // Groups are compared by effective width, so pen widths drawn alike share one. This has to run
    // before the shape's own tag is begun, since it appends group tags to the same buffer.
    const int width = effective_pen_width(pen_width_);
    if (group_open_ && group_colour_ == pen_colour_ && group_width_ == width)
        return;
    if (group_open_)
        element_ += "</g>\n";
    element_ += "<g stroke=\"";
    append_colour(element_, pen_colour_);
    element_ += "\" stroke-width=\"";
    append_number(element_, static_cast<long long>(width));
    // Width 1 leaves out the end point of every segment, as line_to must.
    element_ += width == 1 ? "\" stroke-linecap=\"butt\">\n" : "\" stroke-linecap=\"round\">\n";
    // What is remembered here must match the group just written, or later shapes would take on a
    // wrong colour or width.
    group_open_ = true;
    group_colour_ = pen_colour_;
    group_width_ = width;
}

void Svg_canvas::set_dash_pattern(const double* pixels, int count)
{
    // The pattern is copied, so the caller's array may go away. A count of zero or less clears it
    // and strokes become solid again.
    dashes_.assign(pixels, pixels + std::max(count, 0));
}

void Svg_canvas::append_dashes()
{
    // Called while a shape's tag is open. The cap attribute overrides the group's round one, which
    // at width 4 would lengthen a dash of 10 to 14.
    if (dashes_.empty())
        return;
    element_ += " stroke-dasharray=\"";
    for (std::size_t i = 0; i < dashes_.size(); ++i) {
        if (i > 0)
            element_ += ' ';
        append_number(element_, dashes_[i]);
    }
    // Flat ends keep the dashes their lengths.
    element_ += "\" stroke-linecap=\"butt\"";
}

void Svg_canvas::append_fill()
{
    // Without an attribute of its own the shape inherits fill="none" from the outer group.
    if (brush_style_ != Brush_style::solid)
        return;
    element_ += " fill=\"";
    append_colour(element_, brush_colour_);
    element_ += '"';
}

void Svg_canvas::write_element()
{
    out_.write(element_);
    // Drawing calls count on an empty buffer; text left here would be written a second time.
    element_.clear();
}

// --- Fills ---------------------------------------------------------------------

bool Svg_canvas::start_rings_path(const Screen_point* points, const int* ring_sizes, int ring_count)
{
    int total = 0;
    for (int r = 0; r < ring_count; ++r)
        total += std::max(ring_sizes[r], 0);
    // Fewer than three points in all enclose no area. Returning false, here or below, leaves
    // element_ unchanged.
    if (total < 3 || points_miss(area_, points, total, 1))
        return false;
    // Pixel (x, y) is the unit square from (x, y): corners on whole numbers
    // cover the pixels the raster canvas fills.
    Clipped_rings clipped;
    // Pixel 99 of a 100-pixel width fills the square from 99 to 100, so clipping at the area's
    // border would lose it. With the margin the box runs from -2 to 101, and edges made by the cut
    // stay out of view.
    constexpr int margin = 2;
    clip_rings(points, ring_sizes, ring_count,
               {area_.left - margin, area_.top - margin, area_.right + margin, area_.bottom + margin}, clipped);
    if (clipped.sizes.empty())
        return false;
    element_ += "<path stroke=\"none\" d=\"";
    const Screen_point* p = clipped.points.data();
    for (const int size : clipped.sizes) {
        for (int i = 0; i < size; ++i) {
            element_ += i == 0 ? "M " : " L ";
            append_number(element_, static_cast<long long>(p[i].X));
            element_ += ',';
            append_number(element_, static_cast<long long>(p[i].Y));
        }
        // Closes the ring; p then moves to the next ring's first point, as the rings lie one after
        // another in one array.
        element_ += " Z ";
        p += size;
    }
    // The tag stays open: on true the caller has to add a fill and close it.
    element_ += "\" fill-rule=\"evenodd\"";
    return true;
}

void Svg_canvas::fill_rings(const Screen_point* points, const int* ring_sizes, int ring_count,
                            Screen_colour colour)
{
    if (!start_rings_path(points, ring_sizes, ring_count))
        return;
    element_ += " fill=\"";
    append_colour(element_, colour);
    element_ += "\"/>\n";
    write_element();
}

void Svg_canvas::fill_rings_with_gradient(const Screen_point* points, const int* ring_sizes, int ring_count,
                                          const Gradient& gradient)
{
    std::string shape;
    // start_rings_path writes to element_, so the buffer is swapped out and the path ends up in
    // shape. The gradient's definition can then go first, and shapes out of view write none.
    std::swap(shape, element_);
    const bool visible = start_rings_path(points, ring_sizes, ring_count);
    std::swap(shape, element_);
    if (!visible)
        return;
    // Counted up only for visible shapes and before use, so the ids run gradient1, gradient2 and
    // so on without repeats.
    const std::string id = "gradient" + std::to_string(++gradient_count_);
    element_ += gradient.radial ? "<radialGradient id=\"" : "<linearGradient id=\"";
    element_ += id;
    // With userSpaceOnUse the coordinates are the drawing's pixels rather than fractions of the
    // shape's box.
    element_ += "\" gradientUnits=\"userSpaceOnUse\" ";
    const auto attribute = [&](const char* name, std::int32_t value) {
        element_ += name;
        element_ += "=\"";
        append_number(element_, static_cast<long long>(value));
        element_ += "\" ";
    };
    if (gradient.radial) {
        attribute("cx", gradient.start.X);
        attribute("cy", gradient.start.Y);
        // The start is the centre and the end lies on the outer circle: (10, 10) and (13, 14) give
        // a radius of 5.
        const double radius = std::hypot(static_cast<double>(gradient.end.X) - gradient.start.X,
                                         static_cast<double>(gradient.end.Y) - gradient.start.Y);
        element_ += "r=\"";
        append_number(element_, radius);
        element_ += "\"";
    } else {
        attribute("x1", gradient.start.X);
        attribute("y1", gradient.start.Y);
        attribute("x2", gradient.end.X);
        attribute("y2", gradient.end.Y);
    }
    element_ += ">\n<stop offset=\"0\" stop-color=\"";
    append_colour(element_, gradient.from);
    element_ += "\"/>\n<stop offset=\"1\" stop-color=\"";
    append_colour(element_, gradient.to);
    element_ += gradient.radial ? "\"/>\n</radialGradient>\n" : "\"/>\n</linearGradient>\n";
    // The open path follows its gradient's definition and is completed with a fill that refers to
    // the id.
    element_ += shape;
    element_ += " fill=\"url(#";
    element_ += id;
    element_ += ")\"/>\n";
    write_element();
}
