#pragma once

#include "database/dxf_layer.h"
#include "database/entity_list.h"
#include "entities/hatch/hatch.h"
#include "entities/insert.h"
#include "entities/later/xline.h"
#include "entities/line_circle_arc.h"
#include "entities/polyline.h"
#include "entities/text.h"

#include <memory>
#include <vector>

// One layer (colour 7) of every entity class, apart from each other along y = 0 and
// y = 20..30, for the tools' tests:
//   LINE (0,0)-(10,0); CIRCLE (30,0) r 5; ARC (50,0) r 5 from 0 to 90 degrees;
//   closed square (0,20)-(10,30) with a CIRCLE (5,25) r 2 inside it;
//   open polyline (20,20)-(30,20) with bulge 1 (a half circle down to y 15);
//   POINT (60,25); TEXT "Door A" (classic, top left (70,30), height 2);
//   INSERT (80,0) with attribute DOOR = "d-101" at (80,-5);
//   3DFACE (90,20) (100,20) (95,30); HATCH square (110,0)-(120,10);
//   XLINE through (0,-20) along x.
struct Small_drawing {
    Small_drawing()
    {
        layer.layer_colour = 7;
        layer.add_entity_to_layer(std::make_unique<Line_>(p(0, 0), p(10, 0), 256));
        layer.add_entity_to_layer(std::make_unique<Circle_>(p(30, 0), 5, 1));
        layer.add_entity_to_layer(std::make_unique<Arc_>(p(50, 0), 5, 0, 90, 2));
        const Point3D square[] = {p(0, 20), p(10, 20), p(10, 30), p(0, 30)};
        layer.add_entity_to_layer(std::make_unique<Polyline_>(4, square, 3, true));
        layer.add_entity_to_layer(std::make_unique<Circle_>(p(5, 25), 2, 4));
        const Point3D half[] = {p(20, 20), p(30, 20)};
        const double bulges[] = {1, 0};
        layer.add_entity_to_layer(std::make_unique<Polyline_>(2, half, bulges, 5, false));
        layer.add_entity_to_layer(std::make_unique<Point_>(p(60, 25), 6));
        layer.add_entity_to_layer(std::make_unique<Text_>(p(70, 30), "Door A", 2, 7));
        std::vector<std::unique_ptr<Attrib_>> attributes;
        attributes.push_back(std::make_unique<Attrib_>(p(80, -5), "d-101", "DOOR", 2, 7));
        layer.add_entity_to_layer(std::make_unique<Insert_>(p(80, 0), 7, attributes));
        const Point3D face[] = {p(90, 20), p(100, 20), p(95, 30)};
        layer.add_entity_to_layer(std::make_unique<Face3D_>(3, face, 8));
        std::vector<Hatch_::Loop> loops(1);
        loops[0].points = {p(110, 0), p(120, 0), p(120, 10), p(110, 10)};
        layer.add_entity_to_layer(std::make_unique<Hatch_>(std::move(loops), 9));
        layer.add_entity_to_layer(std::make_unique<Xline_>(p(0, -20), p(1, 0), false, 1));
        for (const auto& list : layer.entity_lists())
            lists.push_back(list.get());
    }

    static Point3D p(double x, double y) { return make_point3D(x, y, 0); }

    DXF_Layer layer{"Walls"};
    std::vector<Entity_List*> lists;
};
