/*
 * Paints the tools' marks in a layer above the drawing. The setters only store state and call
 * update(), so several changes in a row can end in one repaint. paintEvent then draws from back to
 * front: the box of the found text, the found and picked entities, the path, the snap mark and the
 * zoom band. World points are mapped to pixels only while painting, so after a change of view a
 * repaint is enough to move them.
 */
#include "app/tools/tool_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr int snap_mark_half = 6;
constexpr int point_mark_half = 3;
constexpr int label_offset = 8;

} // namespace

Tool_overlay::Tool_overlay(QWidget* drawing_area) : QWidget(drawing_area)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With no background painted, the drawing beneath stays visible wherever no mark is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(drawing_area->rect());
    // No layout manages the overlay, so it watches its parent's resize events to keep covering it.
    drawing_area->installEventFilter(this);
    // A child created after its parent is already on screen stays hidden until it is shown.
    show();
}

bool Tool_overlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed: the base class returns false, so the drawing area still gets
    // the event.
    return QWidget::eventFilter(watched, event);
}

void Tool_overlay::set_dark(bool dark)
{
    dark_ = dark;
    update();
}

void Tool_overlay::set_path(std::vector<Point3D> points, bool closed, std::optional<Point3D> pending,
                            QString label)
{
    path_ = std::move(points);
    closed_ = closed;
    pending_ = pending;
    label_ = std::move(label);
    update();
}

void Tool_overlay::set_snap(const Snap& snap)
{
    snap_ = snap;
    update();
}

void Tool_overlay::set_band(std::optional<QRect> band)
{
    band_ = band;
    update();
}

void Tool_overlay::set_picked(const DXF_Entity* entity)
{
    picked_ = entity;
    update();
}

void Tool_overlay::set_found(const DXF_Entity* text, std::optional<std::array<Point3D, 4>> box)
{
    found_ = text;
    found_box_ = box;
    update();
}

// Drops what the tools show, including both borrowed entity pointers, but keeps the dark setting
// and the owner's two callbacks.
void Tool_overlay::clear_all()
{
    path_.clear();
    closed_ = false;
    pending_.reset();
    label_.clear();
    snap_ = {};
    band_.reset();
    picked_ = nullptr;
    found_ = nullptr;
    found_box_.reset();
    update();
}

// The pending point and the label are not tested, because paint_path draws them only along with a
// path that has points.
bool Tool_overlay::shows_nothing() const
{
    return path_.empty() && snap_.kind == Snap_kind::none && !band_ && !picked_ && !found_;
}

// Strong colours that read on white and on the dark grey alike.
QColor Tool_overlay::highlight_colour() const
{
    return dark_ ? QColor(255, 170, 0) : QColor(230, 90, 0);
}

QColor Tool_overlay::path_colour() const
{
    return dark_ ? QColor(0, 200, 255) : QColor(0, 90, 220);
}

QColor Tool_overlay::snap_colour() const
{
    return dark_ ? QColor(0, 255, 90) : QColor(0, 150, 40);
}

// Until the owner sets map, points land on the top left corner.
QPoint Tool_overlay::at(const Point3D& p) const
{
    const Screen_point s = map ? map(p) : Screen_point{0, 0};
    return {s.X, s.Y};
}

void Tool_overlay::paintEvent(QPaintEvent*)
{
    if (shows_nothing())
        return;
    QPainter painter(this);
    if (found_box_) {
        QPolygon box;
        for (const Point3D& corner : *found_box_)
            box << at(corner);
        painter.setPen(QPen(highlight_colour(), 2));
        // An alpha of 50 out of 255 tints the box and leaves the text under it readable.
        painter.setBrush(
            QColor(highlight_colour().red(), highlight_colour().green(), highlight_colour().blue(), 50));
        // The mapped corners may form a turned box; what is drawn is the upright rectangle around
        // them, with 3 pixels of margin.
        painter.drawRect(box.boundingRect().adjusted(-3, -3, 3, 3));
    }
    // The picked entity comes second, so it lies over the found one where they meet.
    for (const DXF_Entity* entity : {found_, picked_})
        if (entity && draw_entity) {
            // The callback may change the pen, brush or transform; saving and restoring keeps that
            // out of the painting that follows.
            painter.save();
            draw_entity(painter, *entity, highlight_colour());
            painter.restore();
        }
    painter.setRenderHint(QPainter::Antialiasing);
    paint_path(painter);
    paint_snap(painter);
    if (band_) {
        // Smoothing is switched off again so the one pixel dashes stay sharp.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(path_colour(), 1, Qt::DashLine));
        painter.setBrush(QColor(path_colour().red(), path_colour().green(), path_colour().blue(), 40));
        // A drag up or to the left can give a negative width or height; normalizing swaps the
        // edges so the rectangle is the same for any drag direction.
        painter.drawRect(band_->normalized());
    }
}

void Tool_overlay::paint_path(QPainter& painter) const
{
    if (path_.empty())
        return;
    QPolygon line;
    for (const Point3D& p : path_)
        line << at(p);
    // Closing repeats the first point, so three points give four entries. A closed path ignores
    // the pending point.
    if (closed_)
        line << at(path_.front());
    else if (pending_)
        line << at(*pending_);
    // The area is filled without an outline first, so that the line and the dots are drawn over
    // the tint at full strength.
    if (closed_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(path_colour().red(), path_colour().green(), path_colour().blue(), 45));
        painter.drawPolygon(line);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(path_colour(), 2));
    painter.drawPolyline(line);
    painter.setBrush(path_colour());
    for (const Point3D& p : path_)
        painter.drawEllipse(at(p), point_mark_half, point_mark_half);
    // A label needs a segment to sit beside; one point with nothing pending gives a line of size 1
    // and shows only its dot.
    if (label_.isEmpty() || line.size() < 2)
        return;
    // The read-out's first line beside the last segment, on a plate so it
    // reads over any drawing.
    const QPoint end = line.back();
    // The middle of the last segment drawn, which is the pending one while measuring and the
    // closing one once the path is closed.
    const QPoint mid = (line[line.size() - 2] + end) / 2;
    const QRect text = painter.fontMetrics().boundingRect(label_).adjusted(-4, -2, 4, 2);
    // The text's rectangle is relative to its baseline, so its own bottom left is subtracted. With
    // mid at (100, 50) the plate's bottom left lands on (108, 42), to the right and above.
    QRect plate = text.translated(mid + QPoint(label_offset, -label_offset) - text.bottomLeft());
    // Keeps the plate inside the widget: 200 wide with a plate of 60 allows a left edge from 0 to
    // 140. The inner max stops the upper limit from falling below 0, which std::clamp does not
    // allow; a plate that is too wide starts at 0.
    plate.moveLeft(std::clamp(plate.left(), 0, std::max(0, width() - plate.width())));
    plate.moveTop(std::clamp(plate.top(), 0, std::max(0, height() - plate.height())));
    painter.setPen(QPen(path_colour(), 1));
    painter.setBrush(dark_ ? QColor(20, 20, 20, 220) : QColor(255, 255, 255, 230));
    painter.drawRoundedRect(plate, 3, 3);
    painter.setPen(dark_ ? Qt::white : Qt::black);
    painter.drawText(plate, Qt::AlignCenter, label_);
}

// A square on a vertex, a triangle on a midpoint, a circle on a centre, as
// CAD programs mark their snaps.
void Tool_overlay::paint_snap(QPainter& painter) const
{
    if (snap_.kind == Snap_kind::none)
        return;
    // The mark's size is fixed in pixels around the mapped point, so zooming moves it but does not
    // scale it.
    const QPoint c = at(snap_.point);
    const int h = snap_mark_half;
    painter.setPen(QPen(snap_colour(), 2));
    painter.setBrush(Qt::NoBrush);
    switch (snap_.kind) {
    case Snap_kind::vertex:
        painter.drawRect(QRect(c.x() - h, c.y() - h, 2 * h, 2 * h));
        break;
    case Snap_kind::midpoint:
        // Screen y grows downwards, so the corner at c.y() - h is the tip and the triangle points
        // up.
        painter.drawPolygon(
            QPolygon({QPoint(c.x(), c.y() - h), QPoint(c.x() + h, c.y() + h), QPoint(c.x() - h, c.y() + h)}));
        break;
    case Snap_kind::centre:
        painter.drawEllipse(c, h, h);
        break;
    case Snap_kind::none:
        break;
    }
}
