#pragma once

#include "geometry/point3d.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The staging record of one entity: the values of its pairs, gathered before
// the entity itself is built. Everything starts at zero or empty; a value the
// file does not give stays so.
class abstract_entity {
public:
    void setx1(double value) { points[0].x = value; }
    void sety1(double value) { points[0].y = value; }
    void setz1(double value) { points[0].z = value; }
    void setx2(double value) { points[1].x = value; }
    void sety2(double value) { points[1].y = value; }
    void setz2(double value) { points[1].z = value; }
    void setx3(double value) { points[2].x = value; }
    void sety3(double value) { points[2].y = value; }
    void setz3(double value) { points[2].z = value; }
    void setx4(double value) { points[3].x = value; }
    void sety4(double value) { points[3].y = value; }
    void setz4(double value) { points[3].z = value; }
    void setradius_or_height(double value) { radius_or_height = value; }
    void setang1(double value) { ang1 = value; }
    void setang2(double value) { ang2 = value; }
    void setcolour(std::int32_t value) { colour = value; }
    void setattflag(std::int32_t value) { attflag = value; }
    void setflag_70(std::int32_t value) { flag_70 = value; }
    void setstring(std::string_view value) { string.assign(value); }
    void settag(std::string_view value) { tag.assign(value); }
    void setlayer(std::string_view value) { layer.assign(value); }

    // Groups 10/20/30 to 13/23/33, consecutive so the four can be handed on
    // as one array of points.
    std::array<Point3D, 4> points{};
    double radius_or_height = 0; // 40
    double ang1 = 0;             // 50
    double ang2 = 0;             // 51
    std::int32_t colour = 0;     // 62
    std::int32_t flag_70 = 0;    // 70
    std::int32_t attflag = 0;    // 66
    std::string string;          // 1
    std::string tag;             // 2
    std::string layer;           // 8
    // Read only by the extended reading (extended/later_entities.cpp); the classic
    // reading leaves them as they start.
    double bulge = 0;           // 42
    Point3D extrusion{0, 0, 1}; // 210, 220, 230
    double end_width = 0;       // 41 (the start width is 40)
    // 71 to 74: a mesh's counts (M, N) or a face record's vertex numbers.
    std::array<std::int32_t, 4> mesh_numbers{};
};
