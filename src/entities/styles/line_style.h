#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How the lines of an entity are drawn in the extended reading: the dashes of
// its linetype and its lineweight. Entities that follow their layer keep no
// style of their own; the layer and the entity list hold the styles.
struct Line_style {
    // The linetype's name as the file gives it; empty for a solid line
    // (CONTINUOUS, or a linetype the file does not define).
    std::string linetype;
    // The linetype's pattern in world units, already scaled by the drawing's
    // $LTSCALE: a dash, a gap, a dash, a gap, ... (an even count, each >= 0;
    // a dash of 0 is a dot). Empty: solid.
    std::vector<double> dashes;
    // The entity's own linetype scale (group 48), applied when drawn.
    double scale = 1;
    // In hundredths of a millimetre.
    std::int32_t lineweight = default_lineweight;

    static constexpr std::int32_t default_lineweight = 25;
    // The largest lineweight there is; larger values are taken as it.
    static constexpr std::int32_t largest_lineweight = 211;

    friend bool operator==(const Line_style&, const Line_style&) = default;
};

// Whether a linetype name stands for a solid line (CONTINUOUS, or none),
// letter case ignored.
bool is_continuous_linetype(std::string_view name);
// Linetype names are compared without regard to (ASCII) letter case.
bool same_linetype_name(std::string_view a, std::string_view b);
std::string upper_case_linetype(std::string_view name);

// The LTYPE table's elements (group 49: a dash > 0, a gap < 0, a dot 0) as a
// pattern of dashes and gaps: runs of like elements joined (a dot next to a
// dash is part of it), a leading gap moved to the end, a last dash joined to
// the first. Elements that are no finite number are left out. Empty (solid)
// when the elements make no dash or no gap. At most max_elements are taken.
std::vector<double> dash_pattern_of(const std::vector<double>& elements);
constexpr std::size_t max_linetype_elements = 64;

// The pattern in pixels at `pixels_per_unit` (style.dashes times its scale),
// into out; a dot becomes one pixel. Out is left empty (solid) when some dash
// or gap would be shorter than a pixel, so that a zoomed-out drawing shows
// solid lines instead of a storm of single pixels, and when the scale gives
// no usable number.
void dashes_in_pixels(const Line_style& style, double pixels_per_unit, std::vector<double>& out);

// A lineweight in pixels at 96 dots per inch: at least one pixel.
int lineweight_pixels(std::int32_t hundredths_mm);

// What a paint needs to draw line styles: the view's scale and whether
// lineweights show. Without a scale no linetype is drawn.
struct Line_style_view {
    double pixels_per_unit = 0;
    bool lineweights = false;
    // The width every line has otherwise (the thick lines option); the
    // lineweight's width is never less.
    int pen_width = 1;

    bool draws_styles() const { return pixels_per_unit > 0 || lineweights; }
};

// Whether entities of a list of that class draw lines that take a linetype
// and a lineweight: not points, texts, attributes, block references (their
// cross) or hatches (whose pattern brings its own dashes).
bool class_takes_line_style(std::string_view list_name);

// Puts line styles on a canvas during one paint: the dash pattern in pixels
// and the pen width, each set only when it changes.
class Line_style_pen {
public:
    Line_style_pen(Canvas& canvas, const Line_style_view& view);
    Line_style_pen(const Line_style_pen&) = delete;
    Line_style_pen& operator=(const Line_style_pen&) = delete;

    void use(const Line_style& style);
    // Back to a solid pen of the view's width.
    void reset();

private:
    void set(int width);

    Canvas& canvas_;
    Line_style_view view_;
    int width_;
    std::vector<double> pixels_;
    std::vector<double> shown_;
};
