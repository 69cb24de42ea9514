#pragma once

#include "geometry/point3d.h"

#include <array>

// A linear map followed by a move: p -> L p + t. Block references place their
// contents with one of these; nested references compose them.
class Affine_transform {
public:
    // The identity.
    Affine_transform() = default;

    static Affine_transform translation(const Point3D& offset);
    static Affine_transform scaling(double sx, double sy, double sz);
    // Counter-clockwise about the z axis.
    static Affine_transform rotation_z(double radians);
    // The map whose columns are the three axes (an object coordinate system).
    static Affine_transform axes(const Point3D& x_axis, const Point3D& y_axis, const Point3D& z_axis);

    // first applied, then this: (this * first)(p) = this(first(p)).
    Affine_transform then_after(const Affine_transform& first) const;

    Point3D apply(const Point3D& p) const;
    // The linear part only, for directions and axes.
    Point3D apply_to_vector(const Point3D& v) const;

    // True when every coefficient is a finite number.
    bool finite() const;
    // True when the map is the identity exactly.
    bool is_identity() const;

private:
    // Row-major linear part.
    std::array<double, 9> l_{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Point3D t_;
};
