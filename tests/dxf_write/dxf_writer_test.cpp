/*
 * Runs the writer on small hand-made layer lists and compares the text with DXF worked out by
 * hand. Layers go in as descriptions holding borrowed entity lists; the output lands in a string,
 * or in one that fails after a set size, which shows how an error leaves the writer.
 */
#include "dxf_write/dxf_writer.h"

#include "database/dxf_layer.h"
#include "database/entity_list.h"
#include "entities/entity.h"
#include "platform/errors.h"
#include "support/string_output.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string written_by(std::vector<Layer_to_write> layers)
{
    String_output out;
    DXF_Writer(out, std::move(layers)).write_file();
    return out.written;
}

// With no entity to measure, the extents stay inverted: the minimum at 1e10 and the maximum at
// -1e10.
const char* const empty_file_lines[] = {
    "0",  "SECTION",     "2", "HEADER",  "9",  "$EXTMIN",      "10", "10000000000",  "20", "10000000000",
    "30", "10000000000", "9", "$EXTMAX", "10", "-10000000000", "20", "-10000000000", "30", "-10000000000",
    "0",  "ENDSEC",      "0", "SECTION", "2",  "TABLES",       "0",  "TABLE",        "2",  "VPORT",
    "0",  "VPORT",       "2", "*ACTIVE", "41", "  1.000000",   "0",  "ENDTAB",       "0",  "TABLE",
    "2",  "LAYER",       "0", "ENDTAB",  "0",  "ENDSEC",       "0",  "SECTION",      "2",  "ENTITIES",
    "0",  "ENDSEC",      "0", "EOF",
};

} // namespace

TEST(DXFWriter, EmptyLayerSequenceWritesTheBareSkeletonWithCrLfEverywhere)
{
    std::string expected;
    for (const char* line : empty_file_lines)
        expected += std::string(line) + "\r\n";
    EXPECT_EQ(written_by({}), expected);
}

TEST(DXFWriter, LayerTableEntriesAndEntitiesUnderTheirLayerNames)
{
    DXF_Layer walls("WALLS");
    walls.layer_colour = -7;
    walls.add_entity_to_layer(std::make_unique<Point_>(make_point3D(1.5, -2, 0), 1));
    const Entity_List& points = *walls.entity_lists()[0];

    // The lists are bare pointers, so walls must outlive this call. The colour 0x123456 is
    // expected in decimal, 1193046, under group 420.
    const std::string file =
        written_by({{"WALLS", -7, {&points}}, {"EMPTY", 0, {}}, {"TRUE", 1, {}, true, 0x123456}});

    // A single point is both corners of the extents. They use the short form, 1.5, while the
    // entity's own coordinates below have three decimals, 1.500.
    EXPECT_NE(file.find("9\r\n$EXTMIN\r\n10\r\n1.5\r\n20\r\n-2\r\n30\r\n0\r\n"), std::string::npos);
    EXPECT_NE(file.find("9\r\n$EXTMAX\r\n10\r\n1.5\r\n20\r\n-2\r\n30\r\n0\r\n"), std::string::npos);
    EXPECT_NE(file.find("0\r\nLAYER\r\n2\r\nWALLS\r\n62\r\n-7\r\n0\r\nLAYER\r\n2\r\nEMPTY\r\n62\r\n0\r\n"
                        "0\r\nLAYER\r\n2\r\nTRUE\r\n70\r\n1\r\n62\r\n1\r\n420\r\n1193046\r\n0\r\nENDTAB\r\n"),
              std::string::npos);
    EXPECT_NE(
        file.find(
            "2\r\nENTITIES\r\n0\r\nPOINT\r\n8\r\nWALLS\r\n62\r\n1\r\n10\r\n1.500\r\n20\r\n-2.000\r\n30\r\n"
            "0.000\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"),
        std::string::npos);
}

TEST(DXFWriter, FirstFailedWriteStopsWithAnIoError)
{
    Failing_output out(30);
    DXF_Writer writer(out, {});
    EXPECT_THROW(writer.write_file(), Io_error);
    EXPECT_LE(out.written.size(), 30u);
    EXPECT_EQ(out.written.find("EOF"), std::string::npos);
}
