/*
 * Draws a raster picture into the parallelogram spanned by its pixel vectors and cuts it to the
 * boundary polygon that the base polyline holds. Draw loads the picture, maps three corners to the
 * screen and hands the canvas a placement; when there is no usable picture or the canvas declines
 * it, draw_frame shows the boundary with the file's name instead. The written form is the boundary
 * too.
 */
#include "entities/later/raster_image.h"

#include "platform/raster_pictures.h"

#include <cmath>
#include <vector>

namespace {

Point3D along(const Point3D& from, const Point3D& step, double times)
{
    return make_point3D(from.x + step.x * times, from.y + step.y * times, from.z + step.z * times);
}

// The file's own name, without the folders before it.
std::string shown_name(const std::string& name)
{
    // Accepts both separators: maps\old/site.png gives site.png, and a name without one is kept
    // whole.
    const auto slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

Image_::Image_(int n, const Point3D* boundary, std::int32_t col) : Polyline_(n, boundary, col, true) {}

void Image_::Draw(Canvas& canvas, coord_convert map_fn) const
{
    const int n = numvertices();
    // Fewer than three corners enclose no area, so not even the frame is drawn; draw_frame can
    // then take i % n without dividing by zero.
    if (n < 3)
        return;
    prepare_pen(canvas);
    const std::shared_ptr<const Raster_picture> picture = raster_picture(file_path);
    if (picture && picture->width() > 0 && picture->height() > 0) {
        // Mapped over the whole picture, so rounding to pixels costs less than
        // one pixel across it. Its first pixel is the top-left one.
        const Point3D top_left = along(insertion, v, pixels_high);
        const Point3D top_right = along(top_left, u, pixels_wide);
        const Screen_point origin = map_fn(top_left.x, top_left.y);
        const Screen_point across = map_fn(top_right.x, top_right.y);
        // v points up the picture, so the way down its rows runs from the top-left corner to
        // insertion.
        const Screen_point down = map_fn(insertion.x, insertion.y);
        Canvas::Picture_placement placement;
        placement.x = origin.X;
        placement.y = origin.Y;
        // Divides by the file's own size, not pixels_wide, so a file of another resolution still
        // fills the same parallelogram: corners 300 screen pixels apart and a file 150 wide give
        // ux = 2.
        placement.ux = static_cast<double>(across.X - origin.X) / picture->width();
        placement.uy = static_cast<double>(across.Y - origin.Y) / picture->width();
        placement.vx = static_cast<double>(down.X - origin.X) / picture->height();
        placement.vy = static_cast<double>(down.Y - origin.Y) / picture->height();
        std::vector<Screen_point> clip;
        for (int i = 0; i < n; ++i) {
            const Point3D corner = vertex(i);
            clip.push_back(map_fn(corner.x, corner.y));
        }
        if (canvas.draw_picture(*picture, placement, clip.data(), n))
            return;
    }
    draw_frame(canvas, map_fn);
}

void Image_::draw_frame(Canvas& canvas, coord_convert map_fn) const
{
    const int n = numvertices();
    std::vector<Screen_point> corners;
    for (int i = 0; i <= n; ++i) {
        const Point3D corner = vertex(i % n);
        corners.push_back(map_fn(corner.x, corner.y));
    }
    canvas.polyline(corners.data(), n + 1);
    const std::string name = shown_name(file_name.empty() ? std::string("(no image file)") : file_name);
    // The name along the picture's bottom edge, a twentieth of its height
    // high, a little in from its corner.
    const double height = std::hypot(v.x, v.y) * pixels_high / 20;
    const double unit_u = std::hypot(u.x, u.y);
    const double unit_v = std::hypot(v.x, v.y);
    // A zero or NaN vector would spoil the divisions below; the frame without its name remains.
    if (!(height > 0) || !(unit_u > 0) || !(unit_v > 0) || !std::isfinite(height))
        return;
    // height / unit_v turns a world length into steps of v: with v 0.5 long and 400 rows, height
    // is 10 and that makes 20 steps.
    const Point3D start = along(along(insertion, u, height / unit_u), v, height / unit_v);
    const Point3D right = along(start, u, height / unit_u);
    const Point3D up = along(start, v, height / unit_v);
    const Screen_point s = map_fn(start.x, start.y);
    const Screen_point r = map_fn(right.x, right.y);
    const Screen_point t = map_fn(up.x, up.y);
    Text_frame frame;
    // Both frame vectors stand for one text height along u and v, so the name leans with the
    // picture.
    frame.x = s.X;
    frame.y = s.Y;
    frame.ux = r.X - s.X;
    frame.uy = r.Y - s.Y;
    frame.vx = t.X - s.X;
    frame.vy = t.Y - s.Y;
    const Screen_colour shown = canvas.shown_colour(colour);
    if (canvas.font_colour() != shown)
        canvas.set_font_colour(shown);
    canvas.text_framed(frame, "", name);
}

std::string Image_::details() const
{
    return Polyline_::details() + "\r\nImage file: " + (file_name.empty() ? "(none)" : file_name) +
           (file_path.empty() ? " (not found)" : "");
}

void Image_::write_to_DXF(Text_output& file, std::string_view layer_name) const
{
    // The oldest format has no raster images: the boundary as a closed
    // polyline.
    write_pair(file, 0, "POLYLINE");
    write_pair(file, 8, layer_name);
    write_pair(file, 62, colinx);
    // 9 is 1 for closed plus 8 for a 3D polyline, so the vertices keep their z.
    write_pair(file, 70, 9);
    for (int i = 0; i < numvertices(); ++i) {
        const Point3D p = vertex(i);
        write_pair(file, 0, "VERTEX");
        write_pair(file, 10, p.x);
        write_pair(file, 20, p.y);
        write_pair(file, 30, p.z);
    }
    write_pair(file, 0, "SEQEND");
}
