// Filled areas on the QPainter canvas: solids, wide polylines and hatches.

#include "platform/qt/painter_canvas.h"

#include "platform/canvas_shapes.h"
#include "platform/qt/qt_raster_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <QRadialGradient>

#include <cmath>
#include <numeric>

namespace {

// The lowest byte is red, then green, then blue, so 0x0000FF becomes QColor(255, 0, 0). Bits above
// the blue byte are dropped and the result is opaque.
QColor fill_qcolor(Screen_colour colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The raster engine works in fixed point; rings are cut a little beyond the
// device so that their edges stay off it.
constexpr int fill_margin = 4;

} // namespace

// Builds fill_path_ from rings stored one after another in points. On false the path may still
// hold an earlier call's shape, so callers must not paint it; on true it lasts until the next
// call, which reuses the same member.
bool PainterCanvas::rings_path(const Screen_point* points, const int* ring_sizes, int ring_count)
{
    int total = 0;
    // A negative ring size counts as no points, so it cannot shrink the total. Fewer than three
    // points overall enclose no area.
    for (int r = 0; r < ring_count; ++r)
        total += std::max(ring_sizes[r], 0);
    if (total < 3 || points_miss(area_, points, total, 1))
        return false;
    const Pixel_area box{area_.left - fill_margin, area_.top - fill_margin, area_.right + fill_margin,
                         area_.bottom + fill_margin};
    clip_rings(points, ring_sizes, ring_count, box, clipped_);
    if (clipped_.sizes.empty())
        return false;
    fill_path_.clear();
    // With the odd-even rule a ring inside another cuts a hole, whichever way either ring winds.
    fill_path_.setFillRule(Qt::OddEvenFill);
    const Screen_point* p = clipped_.points.data();
    for (const int size : clipped_.sizes) {
        fill_path_.moveTo(p[0].X, p[0].Y);
        for (int i = 1; i < size; ++i)
            fill_path_.lineTo(p[i].X, p[i].Y);
        fill_path_.closeSubpath();
        // The clipped rings lie end to end as well, so stepping by size lands on the first point
        // of the next one.
        p += size;
    }
    return true;
}

void PainterCanvas::fill_rings(const Screen_point* points, const int* ring_sizes, int ring_count,
                               Screen_colour colour)
{
    if (rings_path(points, ring_sizes, ring_count))
        painter_.fillPath(fill_path_, fill_qcolor(colour));
}

void PainterCanvas::fill_rings_with_gradient(const Screen_point* points, const int* ring_sizes,
                                             int ring_count, const Gradient& gradient)
{
    if (!rings_path(points, ring_sizes, ring_count))
        return;
    const QPointF start(gradient.start.X, gradient.start.Y);
    const QPointF end(gradient.end.X, gradient.end.Y);
    if (gradient.radial) {
        // The end point only sets the radius: from (10, 10) to (13, 14) the circle has radius 5,
        // with the first colour at its centre.
        QRadialGradient radial(start, std::hypot(end.x() - start.x(), end.y() - start.y()));
        radial.setColorAt(0, fill_qcolor(gradient.from));
        radial.setColorAt(1, fill_qcolor(gradient.to));
        painter_.fillPath(fill_path_, QBrush(radial));
    } else {
        QLinearGradient linear(start, end);
        linear.setColorAt(0, fill_qcolor(gradient.from));
        linear.setColorAt(1, fill_qcolor(gradient.to));
        painter_.fillPath(fill_path_, QBrush(linear));
    }
}

// False means the picture is not of the Qt kind and nothing was drawn. A clip that encloses
// nothing or misses the area returns true, since there is then nothing to paint.
bool PainterCanvas::draw_picture(const Raster_picture& picture, const Picture_placement& placement,
                                 const Screen_point* clip, int clip_count)
{
    const auto* qt_picture = dynamic_cast<const Qt_raster_picture*>(&picture);
    if (qt_picture == nullptr)
        return false;
    if (clip_count < 3 || points_miss(area_, clip, clip_count, 1))
        return true;
    QPolygonF boundary;
    for (int i = 0; i < clip_count; ++i)
        boundary << QPointF(clip[i].X, clip[i].Y);
    painter_.save();
    QPainterPath clip_path;
    clip_path.addPolygon(boundary);
    clip_path.closeSubpath();
    // QPainter reads a clip path in the coordinates current when it is set, so this has to come
    // before the placement transform, or the boundary would be scaled and moved with the picture.
    // Intersecting keeps the clip already in force.
    painter_.setClipPath(clip_path, Qt::IntersectClip);
    // Shrunk, a picture is smoothed; enlarged, its pixels stay sharp squares.
    const bool shrunk =
        std::hypot(placement.ux, placement.uy) < 1 || std::hypot(placement.vx, placement.vy) < 1;
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, shrunk);
    // Image point (i, j) lands at (x + i * ux + j * vx, y + i * uy + j * vy). The final true puts
    // this on top of the painter's present transform instead of replacing it; restore() then
    // undoes transform, clip and smoothing hint together.
    painter_.setTransform(
        QTransform(placement.ux, placement.uy, placement.vx, placement.vy, placement.x, placement.y), true);
    painter_.drawImage(QPointF(0, 0), qt_picture->image());
    painter_.restore();
    return true;
}
