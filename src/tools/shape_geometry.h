#pragma once

#include "geometry/point3d.h"

#include <array>
#include <optional>
#include <vector>

class DXF_Entity;
class Polyline_;
class Text_;

// Plane geometry of the entities for the viewer's tools (picking, snapping,
// the properties): distances to what an entity shows, its length and the
// area it encloses. Everything is in the x-y plane of the world.

// Distance from p to the segment a-b.
double distance_to_segment(const Point3D& p, const Point3D& a, const Point3D& b);

// The four corners of the box a text's letters take (counter-clockwise from
// the start of the baseline, descenders included). A text of the classic
// reading has no measured width: its letters are taken as 0.6 of its height
// wide, which is about what the screen font gives.
std::array<Point3D, 4> text_box(const Text_& text);

// The outline of a polyline as drawn: its vertices with arcs as chords, the
// first point repeated at the end when it is closed.
std::vector<Point3D> polyline_path(const Polyline_& polyline);

// Distance from p to what the entity draws (its lines, curves, the box of a
// text, the mark of a point); zero inside a text's box. Nothing for an
// entity that shows no shape here.
std::optional<double> distance_to_entity(const DXF_Entity& entity, const Point3D& p);

// The length of the entity's lines (a circle's circumference, a closed
// polyline's perimeter, a hatch's boundary); nothing for points and texts.
std::optional<double> entity_length(const DXF_Entity& entity);

// The area a closed shape encloses (a circle, a closed polyline with its
// arcs, a hatch's fill by the odd-even rule); nothing for open shapes.
std::optional<double> entity_area(const DXF_Entity& entity);

// Area of a ring by the shoelace rule; positive counter-clockwise.
double signed_ring_area(const std::vector<Point3D>& ring);
