/*
 * Checks an insert together with the attributes it carries: the DXF pairs it writes, its
 * description, what it draws and how far its extents reach. The tests build attributes in a vector
 * and hand them to an insert, which takes them over and leaves null pointers behind; a refused
 * insert must leave the vector whole. Ownership is observed through the global count
 * entities_in_memory, compared with its value at the start of a test. Output goes to a string or
 * to a canvas that records calls as text, so the order of steps is checked along with their
 * content.
 */
#include "entities/insert.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/recording_canvas.h"
#include "support/string_output.h"
#include "test_views.h"

namespace {

using Attributes = std::vector<std::unique_ptr<Attrib_>>;

// Attribute i stands at (i, 0, 0) with text "v" and tag "T" followed by i, height 1 and colour i +
// 2. Colours thus start at 2, which keeps them apart from the insert's own colours 1 and 5, and a
// swapped or repeated attribute shows in the output.
Attributes make_attributes(int count)
{
    Attributes attributes;
    for (int i = 0; i < count; ++i) {
        attributes.push_back(std::make_unique<Attrib_>(make_point3D(i, 0, 0), "v" + std::to_string(i),
                                                       "T" + std::to_string(i), 1, i + 2));
    }
    return attributes;
}

} // namespace

TEST(InsertEntity, WithoutAttributesWritesSixtySixZeroAndNoSeqend)
{
    // The 66 pair is expected even when its value is 0. A reader takes 1 as the promise of
    // attributes closed by SEQEND, so flag and ending have to change together.
    Insert_ insert(make_point3D(1, 2, 3), 5, {});
    String_output out;
    insert.write_to_DXF(out, "BLOCKS");
    EXPECT_EQ(out.written, crlf_lines({"0", "INSERT", "8", "BLOCKS", "62", "5", "10", "1.000", "20", "2.000",
                                       "30", "3.000", "66", "0"}));
}

TEST(InsertEntity, WithAttributesWritesThemOnItsLayerAndEndsWithSeqend)
{
    Attributes attributes = make_attributes(2);
    Insert_ insert(make_point3D(1, 2, 3), 5, attributes);
    String_output out;
    insert.write_to_DXF(out, "BLOCKS");
    // The layer is given at writing time and passed on to both attributes, while each keeps its
    // own colour: 5 for the insert, then 2 and 3. Attributes follow in the order of the vector.
    EXPECT_EQ(out.written,
              crlf_lines({"0",     "INSERT", "8",     "BLOCKS", "62",    "5", "10", "1.000", "20",
                          "2.000", "30",     "3.000", "66",     "1", //
                          "0",     "ATTRIB", "8",     "BLOCKS", "62",    "2", "10", "0.000", "20",
                          "0.000", "30",     "0.000", "40",     "1.000", "1", "v0", "2",     "T0", //
                          "0",     "ATTRIB", "8",     "BLOCKS", "62",    "3", "10", "1.000", "20",
                          "0.000", "30",     "0.000", "40",     "1.000", "1", "v1", "2",     "T1", //
                          "0",     "SEQEND"}));
}

TEST(InsertEntity, DescribesItsAttributesEndingWithCrLf)
{
    Attributes attributes;
    attributes.push_back(std::make_unique<Attrib_>(make_point3D(1, 2, 0), "Hello", "NAME", 2.5, 1));
    Insert_ insert(make_point3D(0, 0, 0), 1, attributes);
    // Attributes are numbered from 1. Coordinates have two decimals and the height three; colours
    // do not appear.
    EXPECT_EQ(insert.details(), "Insert_\r\n(0.00,\t0.00,\t0.00)\r\nAttribs : 1\r\nAttrib 1\r\n"
                                "Attrib_\r\n(1.00,\t2.00,\t0.00)\r\nHello\r\nHeight = 2.500\r\nNAME\r\n");
}

TEST(InsertEntity, TakesUpToFourAttributesAndOwnsThem)
{
    // The count is compared with this earlier value, not with zero, so entities kept elsewhere do
    // not disturb the test.
    const std::int32_t before = entities_in_memory;
    {
        Attributes attributes = make_attributes(4);
        Insert_ insert(make_point3D(0, 0, 0), 1, attributes);
        EXPECT_EQ(insert.num_attribs, 4);
        EXPECT_EQ(insert.attribs[3]->textstr, "v3");
        // The vector keeps its four slots, but they are emptied: the insert is now the sole owner.
        EXPECT_EQ(attributes[0], nullptr);
        // Four attributes and the insert itself make five. A copied attribute would raise the
        // count further.
        EXPECT_EQ(entities_in_memory, before + 5);
    }
    // Leaving the block destroys the insert and, through it, the attributes. A higher number means
    // a leak, a lower one a double release.
    EXPECT_EQ(entities_in_memory, before);
}

TEST(InsertEntity, AFifthAttributeIsRefusedBeforeAnythingIsTaken)
{
    Attributes attributes = make_attributes(5);
    // Taken after the five attributes exist, so these belong to the starting value.
    const std::int32_t before = entities_in_memory;
    try {
        Insert_ insert(make_point3D(0, 0, 0), 1, attributes);
        // Makes the test fail when nothing is thrown; otherwise it would end quietly without
        // reaching the checks in the handler.
        FAIL() << "an insert with five attributes was made";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "This version only handles 3 ATTRIBs");
    }
    EXPECT_EQ(entities_in_memory, before);
    // The number of attributes must be checked before the first one is moved, or the caller would
    // be left with some of its pointers gone.
    for (const auto& attribute : attributes) {
        EXPECT_NE(attribute, nullptr);
    }
}

TEST(InsertEntity, DrawsItsCrossThenItsAttributesLeavingTheLastColour)
{
    Attributes attributes = make_attributes(2); // colours 2 (yellow) and 3 (green)
    // The test view turns y into 100 - y, so y = 50 stays 50 on screen and the texts land at 20,50
    // and 30,50.
    attributes[0]->p1 = make_point3D(20, 50, 0);
    attributes[1]->p1 = make_point3D(30, 50, 0);
    Insert_ insert(make_point3D(10, 90, 0), 1, attributes);
    Recording_canvas canvas;
    insert.Draw(canvas, Test_view{});
    // The insertion point (10, 90) appears at 10,10, and both strokes of the cross run from 2
    // pixels before it to 3 past it. The font height is recorded once, as the second text has the
    // same height, whereas pen and font colour change for each attribute.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"pen 0x0000FF", "move 8,8", "line 13,13", "move 8,12",
                                                      "line 13,7", "pen 0x00FFFF", "font height 3",
                                                      "font colour 0x00FFFF", "text 20,50 v0", "pen 0x00FF00",
                                                      "font colour 0x00FF00", "text 30,50 v1"}));
    // The insert's red is not restored after drawing, so whatever is drawn next must set its own
    // pen.
    EXPECT_EQ(canvas.pen_colour(), 0x00FF00u);
}

TEST(InsertEntity, MarksOnlyItsInsertionPointAndBoxesOnlyIt)
{
    Attributes attributes = make_attributes(2);
    Insert_ insert(make_point3D(10, 90, 0), 1, attributes);
    Recording_canvas canvas;
    insert.DrawVertices(canvas, Test_view{});
    EXPECT_EQ(canvas.calls,
              (std::vector<std::string>{"pen 0x0000FF", "move 8,8", "line 13,13", "move 8,12", "line 13,7"}));

    // The box starts turned inside out, so the first point replaces both corners. Had the
    // attributes at (0, 0) and (1, 0) been counted, the minimum would have dropped to zero.
    Point3D emax = make_point3D(-1e10, -1e10, -1e10);
    Point3D emin = make_point3D(1e10, 1e10, 1e10);
    insert.max_min_extents(emax, emin);
    EXPECT_TRUE(points_equal(emax, make_point3D(10, 90, 0)));
    EXPECT_TRUE(points_equal(emin, make_point3D(10, 90, 0)));
}
