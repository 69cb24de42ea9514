#pragma once

// The shapes leaders are drawn with, shared by LEADER and MULTILEADER.

#include "geometry/point3d.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A curve through the vertices (a cubic spline, as spline leaders are
// drawn), as at most max_points points.
std::vector<Point3D> leader_curve(const std::vector<Point3D>& vertices, std::size_t max_points);

// One LEADER{ of the context: its lines' vertices, where they end, and the
// dogleg from there.
struct Mleader_leader {
    std::vector<std::vector<Point3D>> lines;
    Point3D last_point;
    Point3D dogleg_direction{1, 0, 0};
    double dogleg_length = 0;
};

struct Mleader_groups {
    std::int32_t leader_type = 1; // 170: 0 none, 1 straight, 2 spline
    bool dogleg = true;           // 291
    std::int32_t content = 2;     // 172: 1 block, 2 text
    double arrow_size = 0;        // context 140
    double text_height = 1;       // context 41
    std::string text;             // context 304
    Point3D text_insert;          // context 12
    Point3D text_direction{1, 0, 0};
    std::int32_t text_alignment = 1; // context 171: 1 left, 2 centre, 3 right
    double line_spacing = 1;         // context 45
    bool has_text = false;           // context 290
    bool has_block = false;          // context 296
    std::string block_handle;        // context 341
    Point3D block_insert;            // context 15
    Point3D block_scale{1, 1, 1};    // context 16
    double block_rotation = 0;       // context 46, radians
    std::vector<Mleader_leader> leaders;
};

