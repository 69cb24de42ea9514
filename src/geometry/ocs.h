#pragma once

#include "geometry/point3d.h"

// An object coordinate system: the plane a planar entity lies in, given by its
// extrusion direction (groups 210/220/230). Its axes follow the arbitrary axis
// rule of DXF, so every reader finds the same x and y axes for one extrusion.
class Object_coordinates {
public:
    // An extrusion of zero length (or not finite) counts as +Z.
    explicit Object_coordinates(const Point3D& extrusion);

    // True when the system is the world's own (extrusion +Z): points need no
    // transformation.
    bool is_world() const { return world_; }

    // World coordinates of a point given in this system.
    Point3D to_world(const Point3D& p) const;

    const Point3D& x_axis() const { return ax_; }
    const Point3D& y_axis() const { return ay_; }
    const Point3D& z_axis() const { return az_; }

private:
    Point3D ax_{1, 0, 0};
    Point3D ay_{0, 1, 0};
    Point3D az_{0, 0, 1};
    bool world_ = true;
};
