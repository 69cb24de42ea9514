#include "entities/polyline.h"

#include <algorithm>

#include "geometry/number_text.h"
#include "platform/errors.h"

namespace {

constexpr double far_away = 1e10;

// Runs before any base constructor, so a refused polyline never exists.
int checked_vertex_count(int n)
{
    if (n < 0 || n > Polyline_::max_vertices) {
        throw Exception("A polyline holds at most " + std::to_string(Polyline_::max_vertices) +
                        " vertices, not " + std::to_string(n));
    }
    return n;
}

int checked_corner_count(int n)
{
    if (n != 3 && n != 4) {
        throw Exception("A 3DFACE has 3 or 4 corners, not " + std::to_string(n));
    }
    return n;
}

// The screen points of the polyline being drawn; one thread draws, and no
// drawing allocates.
Screen_point draw_buffer[Polyline_::max_vertices];

} // namespace

Polyline_::Polyline_(int n, const Point3D* points, std::int32_t col, bool closed_flag)
    : numvertices(checked_vertex_count(n))
{
    if (closed_flag) {
        closed = true;
    } else if (n >= 1 && points_equal(points[0], points[n - 1])) {
        closed = true;
        numvertices = n - 1;
    }
    polypoints = allocate_points(numvertices);
    std::copy(points, points + numvertices, polypoints.get());
    setcolour(col);
}

void Polyline_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    if (numvertices == 0) {
        return;
    }
    for (int i = 0; i < numvertices; ++i) {
        draw_buffer[i] = map_fn(polypoints[i].x, polypoints[i].y);
    }
    if (closed) {
        canvas.polygon(draw_buffer, numvertices);
    } else {
        canvas.polyline(draw_buffer, numvertices);
    }
}

void Polyline_::DrawVertices(Canvas& canvas, coord_convert map_fn) const
{
    prepare_pen(canvas);
    for (int i = 0; i < numvertices; ++i) {
        draw_cross(canvas, map_fn(polypoints[i].x, polypoints[i].y));
    }
}

int Polyline_::count_points() const
{
    return numvertices;
}

int Polyline_::count_lines() const
{
    return numvertices;
}

void Polyline_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    DXF_Entity::write_to_DXF(file, layer_name);
    write_pair(file, 70, closed ? 9 : 8);
    for (int i = 0; i < numvertices; ++i) {
        write_pair(file, 0, "VERTEX");
        write_pair(file, 10, polypoints[i].x);
        write_pair(file, 20, polypoints[i].y);
        write_pair(file, 30, polypoints[i].z);
    }
    write_pair(file, 0, "SEQEND");
}

std::string Polyline_::details() const
{
    std::string text(class_name());
    if (closed) {
        text += "\r\nClosed\r\nArea ";
        text += float_to_str(area2d());
    } else {
        text += "\r\nOpen";
    }
    for (int i = 0; i < numvertices; ++i) {
        text += "\r\n";
        text += point_to_str(polypoints[i]);
    }
    return text;
}

void Polyline_::max_min_extents(Point3D& emax, Point3D& emin) const
{
    for (int i = 0; i < numvertices; ++i) {
        max_bound(emax, polypoints[i]);
        min_bound(emin, polypoints[i]);
    }
}

double Polyline_::closest_vertex_square_distance_2D(const Point3D& p) const
{
    double best = far_away;
    for (int i = 0; i < numvertices; ++i) {
        best = geometry::fmin(best, square_distance_2D(polypoints[i], p));
    }
    return best;
}

void Polyline_::closest_vertex(const Point3D& p, Point3D& out) const
{
    double best = far_away;
    for (int i = 0; i < numvertices; ++i) {
        const double d = square_distance_2D(polypoints[i], p);
        if (d < best) {
            out = polypoints[i];
            best = d;
        }
    }
}

double Polyline_::area2d() const
{
    if (!closed) {
        return 0;
    }
    double sum = 0;
    for (int i = 0; i < numvertices; ++i) {
        const Point3D& a = polypoints[i];
        const Point3D& b = polypoints[(i + 1) % numvertices];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum * 0.5;
}

bool Polyline_::is_point_inside_object2D(const Point3D& p) const
{
    if (!closed || numvertices == 0) {
        return false;
    }
    bool inside = false;
    for (int i = 0, j = numvertices - 1; i < numvertices; j = i++) {
        const Point3D& vi = polypoints[i];
        const Point3D& vj = polypoints[j];
        const bool spans_y = (vi.y <= p.y && p.y < vj.y) || (vj.y <= p.y && p.y < vi.y);
        if (spans_y && p.x < (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) + vi.x) {
            inside = !inside;
        }
    }
    return inside;
}

void Polyline_::set_attrib(int i, double value)
{
    if (i < 0 || i >= static_cast<int>(attribs.size())) {
        return;
    }
    if (i + 1 > numattrs) {
        numattrs = static_cast<std::int16_t>(i + 1);
    }
    attribs[static_cast<std::size_t>(i)] = value;
}

void Polyline_::copy_attribs(Polyline_& dest) const
{
    dest.numattrs = numattrs;
    std::copy(attribs.begin(), attribs.begin() + numattrs, dest.attribs.begin());
}

// Face3D_

Face3D_::Face3D_(int n, const Point3D* points, std::int32_t col)
    : Polyline_(checked_corner_count(n), points, col, true)
{
}

std::string Face3D_::proper_name() const
{
    return "3DFACE";
}

void Face3D_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    write_pair(file, 0, "3DFACE");
    write_pair(file, 8, layer_name);
    write_pair(file, 62, colinx);
    for (int i = 0; i < numvertices; ++i) {
        write_pair(file, 10 + i, polypoints[i].x);
        write_pair(file, 20 + i, polypoints[i].y);
        write_pair(file, 30 + i, polypoints[i].z);
    }
    if (numvertices == 3) {
        write_pair(file, 13, polypoints[2].x);
        write_pair(file, 23, polypoints[2].y);
        write_pair(file, 33, polypoints[2].z);
    }
}
