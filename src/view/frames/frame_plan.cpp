/*
 * Turns the difference between two views into painting work. A caller first asks reuse_for how an
 * old picture lands on the new view. If that is a whole-pixel shift, the offsets go to
 * uncovered_parts, which gives the strips still to paint, and split_for_threads cuts those into
 * pieces of similar area. The functions share no state.
 */
#include "view/frames/frame_plan.h"

#include <algorithm>
#include <cmath>

namespace {

bool usable(const view_state& view)
{
    return std::isfinite(view.scale_x) && view.scale_x > 0 && std::isfinite(view.scale_y) && view.scale_y > 0;
}

// A move below this part of a pixel is taken as none: the arithmetic of a pan
// by whole pixels leaves crumbs of this size.
constexpr double pixel_crumb = 1e-6;

bool whole(double pixels)
{
    return std::fabs(pixels - std::round(pixels)) < pixel_crumb;
}

} // namespace

Picture_reuse reuse_for(const view_state& painted, const view_state& wanted)
{
    Picture_reuse reuse;
    if (!usable(painted) || !usable(wanted))
        return reuse;
    const double scale = wanted.scale_x / painted.scale_x;
    const double scale_y = wanted.scale_y / painted.scale_y;
    // One picture can stand in only if both axes were zoomed by the same factor; otherwise the
    // kind stays none.
    if (!std::isfinite(scale) || std::fabs(scale - scale_y) > 1e-9 * scale)
        return reuse;
    // The world point at the old picture's origin, on the new picture.
    reuse.dx = (painted.x_min - wanted.x_min) * wanted.scale_x;
    // World y grows upwards and pixel rows downwards, so the subtraction runs the other way from
    // dx. At scale 2, a view whose y_max rises by 10 moves the old picture 20 pixels down.
    reuse.dy = (wanted.y_max - painted.y_max) * wanted.scale_y;
    reuse.scale = scale;
    if (!std::isfinite(reuse.dx) || !std::isfinite(reuse.dy))
        return Picture_reuse{};
    const bool same_scale = std::fabs(scale - 1) < 1e-12;
    if (same_scale && whole(reuse.dx) && whole(reuse.dy)) {
        reuse.kind = Picture_reuse::Kind::shifted;
        reuse.scale = 1;
        // Callers cast the offsets to int, which truncates: 19.9999999 would become 19 without
        // this rounding.
        reuse.dx = std::round(reuse.dx);
        reuse.dy = std::round(reuse.dy);
    } else {
        reuse.kind = Picture_reuse::Kind::scaled;
    }
    return reuse;
}

std::vector<Pixel_rect> uncovered_parts(Area_size area, Area_size picture, int dx, int dy)
{
    std::vector<Pixel_rect> parts;
    const Pixel_rect whole_area{0, 0, area.width, area.height};
    // The moved picture cut to the area.
    const int left = std::clamp(dx, 0, area.width);
    const int top = std::clamp(dy, 0, area.height);
    const int right = std::clamp(dx + picture.width, 0, area.width);
    const int bottom = std::clamp(dy + picture.height, 0, area.height);
    // The clamped edges meet when the picture lies wholly outside the area, so everything has to
    // be painted.
    if (right <= left || bottom <= top) {
        if (!whole_area.empty())
            parts.push_back(whole_area);
        return parts;
    }
    const auto add = [&parts](Pixel_rect part) {
        if (!part.empty())
            parts.push_back(part);
    };
    // The bands above and below take the full width and the side pieces only the rows between, so
    // no pixel is painted twice.
    add({0, 0, area.width, top});
    add({0, bottom, area.width, area.height - bottom});
    add({0, top, left, bottom - top});
    add({right, top, area.width - right, bottom - top});
    return parts;
}

std::vector<Pixel_rect> split_for_threads(const std::vector<Pixel_rect>& parts, int count)
{
    count = std::max(1, count);
    long long total = 0;
    for (const Pixel_rect& part : parts)
        total += static_cast<long long>(part.width) * part.height;
    // Rounded up, and at least 1 because it is a divisor below: 10 pixels for 4 pieces give a
    // share of 3.
    const long long share = std::max<long long>(1, (total + count - 1) / count);
    std::vector<Pixel_rect> pieces;
    for (const Pixel_rect& part : parts) {
        if (part.empty())
            continue;
        // Bands of about one share each; a part smaller than a share stays whole.
        const long long bands = std::clamp<long long>(
            (static_cast<long long>(part.width) * part.height + share - 1) / share, 1, part.height);
        for (long long band = 0; band < bands; ++band) {
            const int top = part.top + static_cast<int>(part.height * band / bands);
            const int bottom = part.top + static_cast<int>(part.height * (band + 1) / bands);
            pieces.push_back({part.left, top, part.width, bottom - top});
        }
    }
    return pieces;
}
