/*
 * Turns linetype elements and lineweights into what a canvas can draw. dash_pattern_of brings raw
 * elements into a strict dash, gap, dash, gap order; dashes_in_pixels relies on that order when it
 * scales a style's dashes for the current view. Line_style_pen joins both with lineweight_pixels
 * and passes on to the canvas only what differs from its last setting. An empty pattern means a
 * solid line throughout.
 */
#include "entities/styles/line_style.h"

#include <algorithm>
#include <cmath>

namespace {

char upper_ascii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

enum class Element_kind { dash, gap, dot };

Element_kind kind_of(double element)
{
    return element > 0 ? Element_kind::dash : element < 0 ? Element_kind::gap : Element_kind::dot;
}

constexpr double millimetres_per_inch = 25.4;
constexpr double pixels_per_inch = 96;

} // namespace

bool same_linetype_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upper_ascii(x) == upper_ascii(y);
           });
}

std::string upper_case_linetype(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        c = upper_ascii(c);
    return upper;
}

bool is_continuous_linetype(std::string_view name)
{
    return name.empty() || same_linetype_name(name, "CONTINUOUS");
}

std::vector<double> dash_pattern_of(const std::vector<double>& elements)
{
    // On (a dash or dot, as its length) and off (a gap, as its length), in
    // turn; like runs joined.
    std::vector<double> lengths;
    bool first_on = false;
    bool last_on = false;
    // The limit counts elements read, so those skipped as not finite use it up too. A skipped
    // element leaves last_on alone, and like runs on either side of it still join.
    for (std::size_t i = 0; i < elements.size() && i < max_linetype_elements; ++i) {
        const double element = elements[i];
        if (!std::isfinite(element))
            continue;
        const bool on = kind_of(element) != Element_kind::gap;
        if (lengths.empty())
            first_on = on;
        if (!lengths.empty() && on == last_on)
            lengths.back() += std::fabs(element);
        else
            lengths.push_back(std::fabs(element));
        last_on = on;
    }
    if (lengths.size() < 2)
        return {};
    // With elements -1, 2, -3 the lengths are 1, 2, 3; the leading 1 joins the last gap and gives
    // 2, 4. With -1, 2 the pattern ends on a dash, so the gap is appended: 2, 1.
    if (!first_on) {
        // Starts with a gap: it closes the pattern instead.
        const double gap = lengths.front();
        lengths.erase(lengths.begin());
        if (last_on)
            lengths.push_back(gap);
        else
            lengths.back() += gap;
        last_on = false;
    }
    // Elements 2, -1, 3 become 5, 1, because the pattern repeats and its last dash touches its
    // first.
    if (last_on && lengths.size() > 1) {
        // Ends with a dash: it runs on into the first one.
        lengths.front() += lengths.back();
        lengths.pop_back();
    }
    if (lengths.size() < 2 || lengths.size() % 2 != 0)
        return {};
    return lengths;
}

void dashes_in_pixels(const Line_style& style, double pixels_per_unit, std::vector<double>& out)
{
    out.clear();
    if (style.dashes.empty())
        return;
    const double factor = style.scale * pixels_per_unit;
    if (!std::isfinite(factor) || factor <= 0)
        return;
    for (std::size_t i = 0; i < style.dashes.size(); ++i) {
        const double pixels = style.dashes[i] * factor;
        // Even indexes are dashes. A zero there is a dot and must be caught before the one-pixel
        // test, which would turn the whole pattern solid.
        const bool dot = i % 2 == 0 && style.dashes[i] == 0;
        if (dot) {
            out.push_back(1);
            continue;
        }
        // Written as a negation so that NaN fails as well. Dashes 0.5 and 0.25 at factor 4 give 2
        // and 1 pixels; at factor 2 the gap is half a pixel and the line goes solid.
        if (!(pixels >= 1) || !std::isfinite(pixels)) {
            out.clear();
            return;
        }
        out.push_back(pixels);
    }
}

int lineweight_pixels(std::int32_t hundredths_mm)
{
    // Negative weights become 0 and so end up one pixel wide. A weight of 50 is 0.5 mm, about 1.89
    // pixels, rounded to 2.
    const std::int32_t weight = std::clamp(hundredths_mm, 0, Line_style::largest_lineweight);
    const double pixels = weight / 100.0 / millimetres_per_inch * pixels_per_inch;
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

bool class_takes_line_style(std::string_view list_name)
{
    for (const std::string_view plain : {"Point_", "Text_", "Attrib_", "Insert_", "Hatch_"})
        if (same_linetype_name(list_name, plain))
            return false;
    return true;
}

// Starts from the canvas's present width but takes its dash pattern to be solid, as shown_ is
// empty. The canvas is held by reference and must outlive the pen.
Line_style_pen::Line_style_pen(Canvas& canvas, const Line_style_view& view)
    : canvas_(canvas), view_(view), width_(canvas.pen_width())
{
}

void Line_style_pen::use(const Line_style& style)
{
    if (view_.pixels_per_unit > 0)
        dashes_in_pixels(style, view_.pixels_per_unit, pixels_);
    else
        pixels_.clear();
    set(view_.lineweights ? std::max(view_.pen_width, lineweight_pixels(style.lineweight)) : view_.pen_width);
}

// No destructor does this, so call it before unstyled lines are drawn on the same canvas.
void Line_style_pen::reset()
{
    pixels_.clear();
    set(view_.pen_width);
}

void Line_style_pen::set(int width)
{
    if (width != width_) {
        canvas_.set_pen_width(width);
        width_ = width;
    }
    // pixels_ must be filled before set() is called. A solid line is sent as a count of 0.
    if (pixels_ != shown_) {
        canvas_.set_dash_pattern(pixels_.data(), static_cast<int>(pixels_.size()));
        shown_ = pixels_;
    }
}
