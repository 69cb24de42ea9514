/*
 * Checks how a row of the flat listing stands for list rows: a list for itself, a layer for the
 * lists up to the next layer, the drawing for the lists of its layers.
 */
#include "app/listing_rows.h"
#include "database/dxf_layer.h"
#include "database/entity_list.h"

#include <gtest/gtest.h>

TEST(Listing_rows, EachRowNamesTheListsUnderIt)
{
    // A drawing row, a layer with two lists, an empty layer, a layer with one.
    DXF_Layer walls("WALLS"), empty("EMPTY"), roof("ROOF");
    Entity_List line("Line_"), arc("Arc_"), roof_line("Line_");
    const std::vector<Listing_entry> listing = {
        {"plan.dxf", nullptr, nullptr},     {"  WALLS", &walls, nullptr}, {"    Line_", nullptr, &line},
        {"    Arc_", nullptr, &arc},        {"  EMPTY", &empty, nullptr}, {"  ROOF", &roof, nullptr},
        {"    Line_", nullptr, &roof_line},
    };
    using Rows = std::vector<std::size_t>;
    // Rows run from 0 to 6. Row 4 is a layer without lists and row 7 lies past the end; both name
    // nothing.
    const struct {
        std::size_t row;
        Rows named;
    } cases[] = {
        {0, {2, 3, 6}}, {1, {2, 3}}, {2, {2}}, {3, {3}}, {4, {}}, {5, {6}}, {6, {6}}, {7, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list_rows_named_by(listing, c.row), c.named) << c.row;
}
