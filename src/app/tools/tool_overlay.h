#pragma once

#include "geometry/point3d.h"
#include "platform/canvas.h"
#include "tools/snapping.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class DXF_Entity;

// What the viewer's tools show over the drawing, painted on a transparent
// widget that covers the drawing area, so the drawing's own picture is never
// touched: the measured path with the pointer's pending segment, the snap
// mark, the window zoom's rectangle, the picked entity and the text found.
// Mouse events pass through it. Points are in world coordinates, mapped
// through `map` at each paint, so they follow the view.
class Tool_overlay : public QWidget {
public:
    explicit Tool_overlay(QWidget* drawing_area);

    // How world points reach the area now; set once by the owner.
    std::function<Screen_point(const Point3D&)> map;
    // Draws an entity on the overlay in the highlight colour; set by the
    // owner, who knows the drawing's point style.
    std::function<void(QPainter&, const DXF_Entity&, QColor)> draw_entity;

    void set_dark(bool dark);
    void set_path(std::vector<Point3D> points, bool closed, std::optional<Point3D> pending, QString label);
    void set_snap(const Snap& snap);
    void set_band(std::optional<QRect> band);
    // Not owned; must be cleared before the entity goes.
    void set_picked(const DXF_Entity* entity);
    void set_found(const DXF_Entity* text, std::optional<std::array<Point3D, 4>> box);
    void clear_all();

    bool shows_nothing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor highlight_colour() const;
    QColor path_colour() const;
    QColor snap_colour() const;
    QPoint at(const Point3D& p) const;
    void paint_path(QPainter& painter) const;
    void paint_snap(QPainter& painter) const;

    bool dark_ = false;
    std::vector<Point3D> path_;
    bool closed_ = false;
    std::optional<Point3D> pending_;
    QString label_;
    Snap snap_;
    std::optional<QRect> band_;
    const DXF_Entity* picked_ = nullptr;
    const DXF_Entity* found_ = nullptr;
    std::optional<std::array<Point3D, 4>> found_box_;
};
