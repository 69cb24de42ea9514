/*
 * Turns paper names and print scales from text into numbers, and sets up the view that places a
 * drawing on a PDF page. Paper sizes are in millimetres and pages in device pixels, with one
 * conversion between the two. The view itself comes from Zoom_view's fit in both cases, with
 * margins or with a box made to match the scale.
 */
#include "view/pictures/pdf_page.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace {

std::string lower_case(std::string_view text)
{
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

std::optional<Paper_size> paper_named(std::string_view name)
{
    const struct {
        const char* name;
        Paper_size size;
    } papers[] = {
        {"a0", {841, 1189}},       {"a1", {594, 841}},          {"a2", {420, 594}},
        {"a3", {297, 420}},        {"a4", {210, 297}},          {"a5", {148, 210}},
        {"b4", {250, 353}},        {"b5", {176, 250}},          {"letter", {215.9, 279.4}},
        {"legal", {215.9, 355.6}}, {"tabloid", {279.4, 431.8}},
    };
    const std::string wanted = lower_case(name);
    for (const auto& paper : papers) {
        if (wanted == paper.name)
            return paper.size;
    }
    return std::nullopt;
}

std::optional<double> parse_print_scale(std::string_view text)
{
    if (!text.starts_with("1:"))
        return std::nullopt;
    const std::string_view number = text.substr(2);
    double scale = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), scale);
    // The number must use up the whole text, so "1:50x" is refused while "1:2.5" gives 2.5.
    // from_chars also reads "inf" and "nan", which the finite test turns away.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !std::isfinite(scale) || scale <= 0)
        return std::nullopt;
    return scale;
}

double pdf_pixels(double millimetres)
{
    return millimetres / 25.4 * pdf_dots_per_inch;
}

bool pdf_page_view(Zoom_view& view, Area_size page, World_xy box_min, World_xy box_max,
                   std::optional<double> scale, double millimetres_per_unit)
{
    if (!scale) {
        // 10 mm at 600 dots per inch is 236.2 pixels, rounded to 236.
        const int margin = static_cast<int>(std::lround(pdf_pixels(pdf_margin_mm)));
        return view.fit_to_extents(page, margin, margin, box_min.x, box_max.x, box_min.y, box_max.y);
    }
    // The world box a page shows at that scale, around the drawing's centre:
    // fitting it without margins gives exactly the scale.
    const double pixels_per_unit = pdf_pixels(millimetres_per_unit / *scale);
    // At 1:100 with 1000 mm per unit, a unit takes 10 mm or 236.2 pixels, so a page 4961 pixels
    // wide shows about 21 units.
    const double half_width = page.width / pixels_per_unit / 2;
    const double half_height = page.height / pixels_per_unit / 2;
    // Halving before adding keeps the sum of two huge corners from overflowing.
    const double centre_x = box_min.x / 2 + box_max.x / 2;
    const double centre_y = box_min.y / 2 + box_max.y / 2;
    return view.fit_to_extents(page, 0, 0, centre_x - half_width, centre_x + half_width,
                               centre_y - half_height, centre_y + half_height);
}
