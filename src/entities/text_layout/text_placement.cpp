#include "entities/text_layout/text_placement.h"

#include "entities/support/entity_pool.h"
#include "geometry/ocs.h"
#include "platform/text_measure.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

double finite_or(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// A slant beyond this many degrees either way would throw the letters off to
// infinity; CAD programs refuse it.
constexpr double max_oblique_degrees = 85;

// The height of lower-case letters, in cap heights, near enough for the
// usual fonts and their shape-font substitutes.
constexpr double x_height_per_cap = 0.7;

} // namespace

void* Text_placement::operator new(std::size_t size)
{
    return entity_pool::allocate(size);
}

void Text_placement::operator delete(void* p, std::size_t size) noexcept
{
    entity_pool::release(p, size);
}

double descender_per_cap(std::string_view font_name)
{
    return is_truetype_font_name(font_name) ? 0.3 : 1.0 / 3;
}

Text_placement place_text(const Text_groups& groups, const Point3D& insertion, double height,
                          std::string_view shown)
{
    Text_placement placement;
    placement.style = groups.style;
    placement.font = groups.font;
    placement.horizontal = groups.horizontal;
    placement.vertical = groups.vertical;
    placement.advance = text_advance(groups.font, shown);

    double cap = finite_or(height, 0);
    double width_factor = finite_or(groups.width_factor, 1);
    if (width_factor == 0)
        width_factor = 1;
    const double oblique =
        std::fabs(finite_or(groups.oblique_degrees, 0)) > max_oblique_degrees ? 0 : groups.oblique_degrees;
    double angle = radians(finite_or(groups.rotation_degrees, 0));

    // The anchor (in the text's plane) and where the text starts from it,
    // in cap heights along and up the unmirrored text.
    Point3D anchor = insertion;
    double start_along = 0;
    double start_up = 0;
    const bool default_alignment = groups.horizontal == text_left && groups.vertical == text_baseline;
    const bool two_points = groups.horizontal == text_aligned || groups.horizontal == text_fit;
    if (!default_alignment)
        anchor = groups.alignment_point;
    const double dx = groups.alignment_point.x - insertion.x;
    const double dy = groups.alignment_point.y - insertion.y;
    const double span = std::hypot(dx, dy);
    if (two_points && span > 0 && std::isfinite(span) && placement.advance > 0) {
        // Between the insertion and the alignment point: ALIGNED scales the
        // height with the width, FIT the width alone.
        anchor = insertion;
        angle = std::atan2(dy, dx);
        if (groups.horizontal == text_aligned)
            cap = span / (placement.advance * width_factor);
        else if (cap != 0)
            width_factor = span / (placement.advance * cap);
    } else if (!two_points) {
        const double share = groups.horizontal == text_center || groups.horizontal == text_middle ? 0.5
                             : groups.horizontal == text_right                                    ? 1.0
                                                                                                  : 0.0;
        start_along = -share * placement.advance * width_factor;
        if (groups.horizontal == text_middle)
            start_up = -x_height_per_cap / 2; // the middle of the lower-case letters
        else if (groups.vertical == text_bottom)
            start_up = descender_per_cap(groups.font);
        else if (groups.vertical == text_vmiddle)
            start_up = -0.5;
        else if (groups.vertical == text_top)
            start_up = -1;
    } else {
        anchor = insertion;
    }
    placement.width_factor = width_factor;
    placement.oblique_degrees = oblique;

    // In the text's own axes, mirror images turn about the anchor.
    const double mx = (groups.mirror_flags & 2) != 0 ? -1 : 1;
    const double my = (groups.mirror_flags & 4) != 0 ? -1 : 1;
    const double local_along[2] = {mx * width_factor * cap, 0};
    const double local_up[2] = {mx * std::tan(radians(oblique)) * cap, my * cap};
    const double local_start[2] = {mx * start_along * cap, my * start_up * cap};

    // Rotated in the plane, then the plane into the world.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Object_coordinates ocs(groups.extrusion);
    const auto plane_vector = [&](const double(&v)[2]) {
        const double x = v[0] * c - v[1] * s;
        const double y = v[0] * s + v[1] * c;
        return add_points(make_point3D(ocs.x_axis().x * x, ocs.x_axis().y * x, ocs.x_axis().z * x),
                          make_point3D(ocs.y_axis().x * y, ocs.y_axis().y * y, ocs.y_axis().z * y));
    };
    placement.along = plane_vector(local_along);
    placement.up = plane_vector(local_up);
    placement.origin = add_points(ocs.to_world(anchor), plane_vector(local_start));
    placement.alignment_point = ocs.to_world(groups.alignment_point);
    return placement;
}

Text_placement transformed_placement(const Text_placement& placement, const Affine_transform& transform)
{
    Text_placement copy = placement;
    copy.origin = transform.apply(placement.origin);
    copy.along = transform.apply_to_vector(placement.along);
    copy.up = transform.apply_to_vector(placement.up);
    copy.alignment_point = transform.apply(placement.alignment_point);
    if (placement.decor) {
        auto decor = std::make_shared<Text_decor>(*placement.decor);
        for (Point3D& corner : decor->background)
            corner = transform.apply(corner);
        decor->bar_from = transform.apply(decor->bar_from);
        decor->bar_to = transform.apply(decor->bar_to);
        copy.decor = std::move(decor);
    }
    return copy;
}

bool placement_mirrored(const Text_placement& placement)
{
    return placement.along.x * placement.up.y - placement.along.y * placement.up.x < 0;
}

double placement_rotation_degrees(const Text_placement& placement)
{
    // A mirror image is written as backward text, whose baseline runs the
    // other way from its rotation.
    const double sign = placement_mirrored(placement) ? -1 : 1;
    double degrees = std::atan2(sign * placement.along.y, sign * placement.along.x) * 180 / std::numbers::pi;
    // Whole degrees come back whole, not a rounding step off.
    degrees = std::round(degrees * 1e9) / 1e9;
    return degrees < 0 ? degrees + 360 : degrees;
}

bool is_plain_style(const Text_placement& placement)
{
    std::string style = placement.style;
    std::transform(style.begin(), style.end(), style.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return style == "STANDARD" && (placement.font == "txt" || placement.font == "txt.shx");
}
