/*
 * Feeds small in-memory DXF files to the reader and checks the name of the unit it finds, then
 * checks the length in millimetres behind such names. units_read puts a case's variables into an
 * otherwise bare HEADER section, adds an empty ENTITIES section and reads the whole. The reader
 * gets a span over that text, so the text has to outlive it. The unit's name is what links the two
 * tests: the first obtains it from a header, the second turns it into a length.
 */
#include "dxf_read/extended/drawing_units.h"

#include "dxf_read/dxf_reader.h"
#include "support/dxf_text.h"
#include "support/recording_progress_box.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

// The unit the reader finds in a file with this header body.
std::string units_read(const std::string& header_body, const Read_options& options = {})
{
    const std::string text = dxf_text({{0, "SECTION"}, {2, "HEADER"}}) + header_body +
                             dxf_text({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}});
    Scripted_prompts prompts;
    Recording_progress_box progress;
    DXF_Reader reader(std::span(text.data(), text.size()));
    reader.set_read_options(options);
    reader.read_file();
    return std::string(reader.drawing_units().name());
}

TEST(DrawingUnits, InsunitsOrElseMeasurementNameTheUnit)
{
    // $INSUNITS wins wherever it stands: 6 after $MEASUREMENT 1 gives meters, and even 0 beside it
    // gives unitless. Without a value for it, $MEASUREMENT chooses inches (0) or millimeters (1).
    const struct {
        std::string header;
        std::string unit;
    } cases[] = {
        {dxf_text({{9, "$INSUNITS"}, {70, "4"}}), "millimeters"},
        {dxf_text({{9, "$INSUNITS"}, {70, "1"}, {9, "$MEASUREMENT"}, {70, "1"}}), "inches"},
        {dxf_text({{9, "$MEASUREMENT"}, {70, "0"}}), "inches"},
        {dxf_text({{9, "$MEASUREMENT"}, {70, "1"}, {9, "$INSUNITS"}, {70, "6"}}), "meters"},
        {dxf_text({{9, "$MEASUREMENT"}, {70, "1"}}), "millimeters"},
        {dxf_text({{9, "$INSUNITS"}, {70, "0"}, {9, "$MEASUREMENT"}, {70, "1"}}), "unitless"},
        {dxf_text({{9, "$INSUNITS"}, {70, "21"}}), "US survey feet"},
        {dxf_text({{9, "$INSUNITS"}, {70, "99"}}), "unknown"},
        // A variable without its value leaves the next one alone.
        {dxf_text({{9, "$INSUNITS"}, {9, "$MEASUREMENT"}, {70, "0"}}), "inches"},
        {"", "unitless"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(units_read(c.header), c.unit) << c.header;
        // The same headers again: the classic reading reports no unit, whatever the variables say.
        EXPECT_EQ(units_read(c.header, Read_options{.classic = true}), "unitless") << c.header;
    }
}

TEST(DrawingUnits, MillimetresPerUnitForTrueScalePrints)
{
    EXPECT_EQ(millimetres_per_unit("millimeters"), 1.0);
    EXPECT_EQ(millimetres_per_unit("inches"), 25.4);
    EXPECT_EQ(millimetres_per_unit("meters"), 1000.0);
    EXPECT_EQ(millimetres_per_unit("US survey feet"), 304.8006096);
    // No length at all, rather than 0 or 1, lets a caller tell a missing unit from a real scale.
    EXPECT_EQ(millimetres_per_unit("unitless"), std::nullopt);
    EXPECT_EQ(millimetres_per_unit("unknown"), std::nullopt);
    // Every named unit has a length.
    for (std::int32_t code = 1; code <= 24; ++code)
        EXPECT_GT(millimetres_per_unit(insunits_name(code)).value_or(0), 0) << code;
}

} // namespace
