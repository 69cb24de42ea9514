/*
 * Builds and combines maps p -> L p + t, with L kept row by row in l_. Each factory starts from
 * the identity and replaces just the part it needs. apply sends a point through apply_to_vector
 * and then adds t_, and then_after reuses apply to carry the inner map's move.
 */
#include "geometry/affine_transform.h"

#include <cmath>

Affine_transform Affine_transform::translation(const Point3D& offset)
{
    Affine_transform m;
    m.t_ = offset;
    return m;
}

Affine_transform Affine_transform::scaling(double sx, double sy, double sz)
{
    Affine_transform m;
    m.l_ = {sx, 0, 0, 0, sy, 0, 0, 0, sz};
    return m;
}

Affine_transform Affine_transform::rotation_z(double radians)
{
    Affine_transform m;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    m.l_ = {c, -s, 0, s, c, 0, 0, 0, 1};
    return m;
}

Affine_transform Affine_transform::axes(const Point3D& x_axis, const Point3D& y_axis, const Point3D& z_axis)
{
    Affine_transform m;
    // Each axis fills a column, so the map takes (1, 0, 0) to x_axis; filling rows instead would
    // give the transpose.
    m.l_ = {x_axis.x, y_axis.x, z_axis.x, x_axis.y, y_axis.y, z_axis.y, x_axis.z, y_axis.z, z_axis.z};
    return m;
}

Affine_transform Affine_transform::then_after(const Affine_transform& first) const
{
    Affine_transform m;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m.l_[row * 3 + col] = l_[row * 3] * first.l_[col] + l_[row * 3 + 1] * first.l_[3 + col] +
                                  l_[row * 3 + 2] * first.l_[6 + col];
    // The inner move passes through this whole map: scaling by 2 after a move by (3, 0, 0) moves
    // by (6, 0, 0).
    m.t_ = apply(first.t_);
    return m;
}

Point3D Affine_transform::apply_to_vector(const Point3D& v) const
{
    return make_point3D(l_[0] * v.x + l_[1] * v.y + l_[2] * v.z, l_[3] * v.x + l_[4] * v.y + l_[5] * v.z,
                        l_[6] * v.x + l_[7] * v.y + l_[8] * v.z);
}

Point3D Affine_transform::apply(const Point3D& p) const
{
    return add_points(apply_to_vector(p), t_);
}

bool Affine_transform::finite() const
{
    for (const double value : l_)
        if (!std::isfinite(value))
            return false;
    return std::isfinite(t_.x) && std::isfinite(t_.y) && std::isfinite(t_.z);
}

bool Affine_transform::is_identity() const
{
    const Affine_transform identity;
    // The linear part is compared without tolerance, so a rotation by 2 pi, whose computed sine is
    // not quite zero, fails.
    return l_ == identity.l_ && points_equal(t_, identity.t_);
}
