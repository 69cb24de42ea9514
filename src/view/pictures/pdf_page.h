#pragma once

#include "view/view_state.h"

#include <optional>
#include <string_view>

// A sheet of paper, in millimetres, portrait (width <= height).
struct Paper_size {
    double width_mm = 210;
    double height_mm = 297;
};

// A0 to A5, B4, B5, letter, legal and tabloid, any letter case.
std::optional<Paper_size> paper_named(std::string_view name);

// "1:N" with N a positive number: one unit on paper shows N in the drawing.
std::optional<double> parse_print_scale(std::string_view text);

// Pages are drawn at this many device pixels per inch: fine enough that
// whole-pixel coordinates lose nothing a printer shows.
inline constexpr double pdf_dots_per_inch = 600;
inline constexpr double pdf_margin_mm = 10;

double pdf_pixels(double millimetres);

// The view of a page of `page` pixels onto the world box: fitted inside the
// margins, or, with a scale, the box's centre at the page's centre and
// `millimetres_per_unit / scale` millimetres of paper per world unit. False
// when no usable view results.
bool pdf_page_view(Zoom_view& view, Area_size page, World_xy box_min, World_xy box_max,
                   std::optional<double> scale, double millimetres_per_unit);
