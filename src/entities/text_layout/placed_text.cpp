// Drawing, extents and saving of texts that carry their placement (the
// extended reading).

#include "entities/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/text_measure.h"

namespace {

// Texts whose capital letters come out smaller than this many pixels are
// left out: they would show as a smudge at best.
constexpr double least_cap_pixels = 1.0;
// With level of detail, texts whose capitals come out lower than this many
// pixels are drawn as the tint their letters leave: their letters blur into
// shades of anti-aliasing anyway.
constexpr double detail_cap_pixels = 2.0;

// The world corners of the text's box: baseline start and end, down to the
// descenders and up to the capitals.
std::array<Point3D, 4> box_corners(const Text_placement& p)
{
    const double low = -descender_per_cap(p.font);
    const auto at = [&](double along, double up) {
        return make_point3D(p.origin.x + p.along.x * along + p.up.x * up,
                            p.origin.y + p.along.y * along + p.up.y * up,
                            p.origin.z + p.along.z * along + p.up.z * up);
    };
    const double end = std::max(p.advance, 0.0);
    return {at(0, low), at(end, low), at(end, 1), at(0, 1)};
}

Point3D at_text(const Text_placement& p, double along, double up)
{
    return make_point3D(p.origin.x + p.along.x * along + p.up.x * up,
                        p.origin.y + p.along.y * along + p.up.y * up,
                        p.origin.z + p.along.z * along + p.up.z * up);
}

// The heights of the lines a text switches on, in cap heights.
constexpr double underline_at = -0.2;
constexpr double overline_at = 1.2;
constexpr double strike_at = 0.5;

void draw_world_line(Canvas& canvas, coord_convert map_fn, const Point3D& from, const Point3D& to)
{
    const Screen_point a = map_fn(from.x, from.y);
    const Screen_point b = map_fn(to.x, to.y);
    canvas.move_to(a);
    canvas.line_to(b);
    // line_to leaves out its end point; a line drawn with a text keeps it.
    canvas.line_to(Screen_point{b.X + (b.X >= a.X ? 1 : -1), b.Y});
}

// The under-, over- and strike-through lines the text's %%u, %%o and %%k
// switch on, along the parts they cover.
void draw_switched_lines(Canvas& canvas, coord_convert map_fn, const Text_placement& p,
                         const std::vector<Shown_part>& parts)
{
    const double scale = p.advance > 0
                             ? p.advance / std::max(1e-12,
                                                    [&] {
                                                        double total = 0;
                                                        for (const Shown_part& part : parts)
                                                            total += text_advance(p.font, part.text);
                                                        return total;
                                                    }())
                             : 1;
    double start = 0;
    for (const Shown_part& part : parts) {
        const double end = start + text_advance(p.font, part.text) * scale;
        for (const auto& [on, height] :
             {std::pair{part.underline, underline_at}, std::pair{part.overline, overline_at},
              std::pair{part.strike, strike_at}})
            if (on && end > start)
                draw_world_line(canvas, map_fn, at_text(p, start, height), at_text(p, end, height));
        start = end;
    }
}

void draw_background(Canvas& canvas, coord_convert map_fn, const Text_decor& decor, Screen_colour text_colour)
{
    if (decor.background.size() < 3 || decor.background.size() > 8)
        return;
    Screen_point ring[9];
    const int count = static_cast<int>(decor.background.size());
    for (int i = 0; i < count; ++i)
        ring[i] = map_fn(decor.background[static_cast<std::size_t>(i)].x,
                         decor.background[static_cast<std::size_t>(i)].y);
    // The window's colour: white paper, or the dark background of CAD programs.
    constexpr Screen_colour paper = 0xFFFFFF;
    constexpr Screen_colour dark_paper = 0x302821;
    const Screen_colour colour = decor.background_is_window ? (canvas.dark_background() ? dark_paper : paper)
                                                            : canvas.shown_colour(decor.background_colour);
    if (decor.fill)
        canvas.fill_rings(ring, &count, 1, colour);
    if (decor.frame) {
        if (canvas.pen_colour() != text_colour)
            canvas.set_pen_colour(text_colour);
        ring[count] = ring[0];
        canvas.polyline(ring, count + 1);
    }
}

} // namespace

void Text_::draw_placed(Canvas& canvas, coord_convert map_fn) const
{
    const Text_placement& p = *placement;
    if (p.invisible)
        return;
    // The screen vectors come from points a good way along each direction,
    // so that rounding to whole pixels costs little of their precision.
    const double reach = std::max(p.advance, 4.0);
    const Screen_point o = map_fn(p.origin.x, p.origin.y);
    const Screen_point a = map_fn(p.origin.x + p.along.x * reach, p.origin.y + p.along.y * reach);
    const Screen_point u = map_fn(p.origin.x + p.up.x * reach, p.origin.y + p.up.y * reach);
    Text_frame frame;
    frame.x = o.X;
    frame.y = o.Y;
    frame.ux = (static_cast<double>(a.X) - o.X) / reach;
    frame.uy = (static_cast<double>(a.Y) - o.Y) / reach;
    frame.vx = (static_cast<double>(u.X) - o.X) / reach;
    frame.vy = (static_cast<double>(u.Y) - o.Y) / reach;
    if (std::hypot(frame.vx, frame.vy) < least_cap_pixels)
        return;
    if (const std::optional<Pixel_area> area = canvas.visible_area()) {
        double left = frame.x, right = frame.x, top = frame.y, bottom = frame.y;
        for (const Point3D& corner : box_corners(p)) {
            const Screen_point s = map_fn(corner.x, corner.y);
            left = std::min<double>(left, s.X);
            right = std::max<double>(right, s.X);
            top = std::min<double>(top, s.Y);
            bottom = std::max<double>(bottom, s.Y);
        }
        if (p.decor)
            for (const Point3D& corner : p.decor->background) {
                const Screen_point s = map_fn(corner.x, corner.y);
                left = std::min<double>(left, s.X);
                right = std::max<double>(right, s.X);
                top = std::min<double>(top, s.Y);
                bottom = std::max<double>(bottom, s.Y);
            }
        // Letters reach above the capitals (ascenders, accents) and their
        // smoothed edges a pixel further.
        const double margin = 2 + 0.5 * std::hypot(frame.vx, frame.vy);
        if (right + margin < static_cast<double>(area->left) || left - margin > static_cast<double>(area->right) ||
            bottom + margin < static_cast<double>(area->top) || top - margin > static_cast<double>(area->bottom))
            return;
    }
    if (p.decor)
        draw_background(canvas, map_fn, *p.decor, canvas.shown_colour(colour));
    const Screen_colour shown = canvas.shown_colour(colour);
    if (canvas.font_colour() != shown)
        canvas.set_font_colour(shown);
    frame.tracking = p.tracking;
    if (canvas.level_of_detail() && std::hypot(frame.vx, frame.vy) < detail_cap_pixels)
        canvas.text_tint(frame, p.font, text_with_codes_shown(textstr, p.code_page));
    else
        canvas.text_framed(frame, p.font, text_with_codes_shown(textstr, p.code_page));
    const bool switches = has_line_switches(textstr);
    if (switches || (p.decor && p.decor->has_bar))
        prepare_pen(canvas);
    if (switches)
        draw_switched_lines(canvas, map_fn, p, text_parts_with_lines(textstr, p.code_page));
    if (p.decor && p.decor->has_bar)
        draw_world_line(canvas, map_fn, p.decor->bar_from, p.decor->bar_to);
}

void Text_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    if (!placement || placement->invisible) {
        Point_::max_min_extents(emax, emin);
        return;
    }
    const auto add = [&](const Point3D& corner) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.z))
            return;
        max_bound(emax, corner);
        min_bound(emin, corner);
    };
    for (const Point3D& corner : box_corners(*placement))
        add(corner);
    if (placement->decor)
        for (const Point3D& corner : placement->decor->background)
            add(corner);
}

void Text_::write_placement(Text_output& file) const
{
    // Only what differs from a plain text is written, so a text without
    // rotation, alignment or style writes as the classic reading's does.
    const Text_placement& p = *placement;
    const double rotation = placement_rotation_degrees(p);
    if (rotation != 0)
        write_pair(file, 50, rotation);
    if (p.width_factor != 1)
        write_pair(file, 41, p.width_factor);
    if (p.oblique_degrees != 0)
        write_pair(file, 51, p.oblique_degrees);
    if (placement_mirrored(p))
        write_pair(file, 71, 2);
    if (p.horizontal != 0)
        write_pair(file, 72, p.horizontal);
    if (p.vertical != 0)
        write_pair(file, vertical_alignment_code(), p.vertical);
    if (p.horizontal != 0 || p.vertical != 0) {
        write_pair(file, 11, p.alignment_point.x);
        write_pair(file, 21, p.alignment_point.y);
        write_pair(file, 31, p.alignment_point.z);
    }
    if (!is_plain_style(p))
        write_pair(file, 7, std::string_view(p.style));
}
