// The pointer's window: snapping and picking through the lists' place index
// find what looking at every entity finds.

#include "database/dxf_layer.h"
#include "entities/line_circle_arc.h"
#include "tools/nearby_entities.h"
#include "tools/picking.h"
#include "tools/snapping.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <memory>

TEST(NearbyEntities, SnapsAndPicksThroughTheIndexAsThroughEveryEntity)
{
    // A grid of short lines and circles, enough for the lists to keep an
    // index, seen at 4 pixels per unit.
    DXF_Layer layer("grid");
    for (int i = 0; i < 4000; ++i) {
        const double x = (i % 100) * 10.0;
        const double y = (i / 100) * 10.0;
        if (i % 7 == 0)
            layer.add_entity_to_layer(std::make_unique<Circle_>(make_point3D(x, y, 0), 3, 1));
        else
            layer.add_entity_to_layer(
                std::make_unique<Line_>(make_point3D(x, y, 0), make_point3D(x + 6, y + 4, 0), 1));
    }
    std::vector<Entity_List*> lists;
    for (const auto& list : layer.entity_lists())
        lists.push_back(list.get());
    Zoom_view view;
    ASSERT_TRUE(view.fit_to_extents({4000, 1600}, 0, 0, 0, 1000, 0, 400));
    const double pixels = 8;
    const double tolerance = pixels / view.view().scale_x;

    const double clicks[][2] = {{503.1, 202.1}, {70.4, 0.3}, {73.2, 1.9}, {999, 399}, {1.5, 1.5}, {55, 5}};
    int found = 0;
    for (const auto& click : clicks) {
        const Point3D p = make_point3D(click[0], click[1], 0);
        const Screen_point at = view.coord_convert(p.x, p.y);
        const int reach = static_cast<int>(pixels) + 1;
        const Pointer_window window{view, {at.X - reach, at.Y - reach, at.X + reach, at.Y + reach}};
        const Snap everywhere = find_snap(lists, p, tolerance);
        const Snap near = find_snap(lists, p, tolerance, {}, &window);
        EXPECT_EQ(near.kind, everywhere.kind) << click[0] << ", " << click[1];
        EXPECT_TRUE(points_equal(near.point, everywhere.point)) << click[0] << ", " << click[1];
        const Picked picked = pick_entity(lists, p, tolerance / 2, &window);
        EXPECT_EQ(picked.entity, pick_entity(lists, p, tolerance / 2).entity) << click[0] << ", " << click[1];
        found += near.kind != Snap_kind::none;
        // The index passes most of the grid over.
        const auto candidates = entities_near(*lists[0], &window);
        ASSERT_TRUE(candidates);
        EXPECT_LT(candidates->size(), 200U);
    }
    EXPECT_EQ(found, 3);
}
