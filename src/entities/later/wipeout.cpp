#include "entities/later/wipeout.h"

#include <vector>

namespace {

constexpr Screen_colour white = 0xFFFFFF;

} // namespace

Wipeout_::Wipeout_(int n, const Point3D* points, std::int32_t col) : Polyline_(n, points, col, true) {}

void Wipeout_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    const int n = numvertices();
    if (n < 3)
        return;
    prepare_pen(canvas);
    std::vector<Screen_point> corners;
    corners.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        const Point3D v = vertex(i);
        corners.push_back(map_fn(v.x, v.y));
    }
    // White on a light background and black on a dark one: the background.
    canvas.fill_rings(corners.data(), &n, 1, canvas.shown_colour(white));
    if (!framed)
        return;
    corners.push_back(corners.front());
    canvas.polyline(corners.data(), n + 1);
}

void Wipeout_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    // The oldest format has no wipeout: its outline as a closed polyline.
    write_pair(file, 0, "POLYLINE");
    write_pair(file, 8, layer_name);
    write_pair(file, 62, colinx);
    write_pair(file, 70, 9);
    for (int i = 0; i < numvertices(); ++i) {
        const Point3D v = vertex(i);
        write_pair(file, 0, "VERTEX");
        write_pair(file, 10, v.x);
        write_pair(file, 20, v.y);
        write_pair(file, 30, v.z);
    }
    write_pair(file, 0, "SEQEND");
}
