/*
 * Checks that numbers written to a drawing come back from the reader with the same bits. Single
 * values go through the number writer and the DXF number parser, first from a table that also pins
 * the text, then from a long pseudo-random run. The last test takes a whole layer through writer,
 * temporary file and reader, then writes the result again and compares the bytes.
 */
#include "dxf_write/saved_number.h"

#include "database/dxf_layer.h"
#include "database/entity_list.h"
#include "dxf_read/pairs/dxf_numbers.h"
#include "dxf_read/dxf_reader.h"
#include "dxf_write/dxf_writer.h"
#include "entities/line_circle_arc.h"
#include "entities/text.h"
#include "support/scripted_prompts.h"
#include "support/string_output.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The text's length is the writer's return value, so the string is built from that count and not
// from a terminating zero.
std::string saved(double value)
{
    char buffer[saved_number_capacity];
    return std::string(buffer, write_saved_number(buffer, value));
}

// Comparing bits tells -0.0 from 0.0, which == would call equal.
std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace

// The short forms stay where they lose nothing: 1.5 gives 1.500 and 5123457000 gives 5.123457E9.
// Otherwise more digits are used, as in 0.0004, which three decimals would turn into 0.000.
// Infinity is written as 1E999, too large for a double, and the parser has to turn that back into
// infinity.
TEST(SavedNumber, ReadsBackBitForBitAndKeepsTheThreeDecimalTextWhereThatIsExact)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text; // nullptr: any text that reads back exactly
    } cases[] = {
        {0, "0.000"},
        {1.5, "1.500"},
        {-2.25, "-2.250"},
        {12345.125, "12345.125"},
        {5123457000.0, "5.123457E9"},
        {-0.0, "-0.0"},
        {512345.678, "512345.678"},
        {5123456.789, "5123456.789"},
        {-4210987.654, "-4210987.654"},
        {0.0004, "0.0004"},
        {0.1, "0.100"},
        {1.0 / 3.0, nullptr},
        {9999999.0, "9999999.000"},
        {9999999.5, "9999999.5"},
        {10000001.0, "10000001.0"},
        {12345678.0, "12345678.0"},
        {1e-300, "1E-300"},
        {-1e300, "-1E300"},
        {std::numeric_limits<double>::denorm_min(), nullptr},
        {std::numeric_limits<double>::max(), nullptr},
        {infinity, "1E999"},
        {-infinity, "-1E999"},
    };
    for (const auto& c : cases) {
        const std::string text = saved(c.value);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text) << "value " << c.value;
        }
        double read = 0;
        // An assertion, since after a failed parse the bits compared below would mean nothing.
        ASSERT_TRUE(parse_dxf_real(text, read)) << text;
        EXPECT_EQ(bits(read), bits(c.value)) << text;
    }
}

TEST(SavedNumber, EveryDoubleOfASpreadReadsBackExactly)
{
    // Seventeen-digit values across the whole range, where reading is most
    // likely to land one unit off.
    std::uint64_t state = 12345;
    // A linear congruential step on unsigned 64-bit values: overflow wraps, and the fixed start
    // gives the same sequence on each run, so a failure can be repeated.
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const double value = std::bit_cast<double>(state);
        // Raw bits with an exponent field of all ones are infinities or NaNs, about one pattern in
        // 2048, and are skipped.
        if (!std::isfinite(value))
            continue;
        const std::string text = saved(value);
        double read = 0;
        ASSERT_TRUE(parse_dxf_real(text, read)) << text;
        ASSERT_EQ(bits(read), bits(value)) << text;
    }
}

TEST(SavedNumber, ASavedDrawingReadsBackEntityByEntity)
{
    DXF_Layer survey("SURVEY");
    const Point3D far = make_point3D(512345.678, 4210987.654, 123.456789);
    // One line carries the hard cases together: large survey coordinates, a negative zero, and
    // magnitudes far below and far above what three decimals can hold.
    survey.add_entity_to_layer(std::make_unique<Line_>(far, make_point3D(-0.0, 1e-300, 1e300), 1));
    survey.add_entity_to_layer(std::make_unique<Text_>(far, "tiny", 0.0004, 2));
    survey.add_entity_to_layer(std::make_unique<Arc_>(far, 1.0 / 3.0, 12.3456789, 270.000001, 3));
    const double infinity = std::numeric_limits<double>::infinity();
    survey.add_entity_to_layer(std::make_unique<Point_>(make_point3D(infinity, -infinity, 0), 4));
    std::vector<const Entity_List*> lists;
    for (const auto& list : survey.entity_lists())
        lists.push_back(list.get());

    String_output first;
    DXF_Writer(first, {{"SURVEY", 7, lists}}).write_file();
    // Angles, kept in radians, are saved as the degrees they were given in.
    EXPECT_NE(first.written.find("\r\n50\r\n12.3456789\r\n51\r\n270.000001\r\n"), std::string::npos);
    Temp_file file(first.written);
    Scripted_prompts prompts;
    DXF_Reader reader(file.path_string());
    ASSERT_TRUE(reader.read_file());
    EXPECT_TRUE(prompts.shown.empty());
    const Layer_sequence read = reader.take_layers();
    ASSERT_EQ(read.size(), 1u);

    const auto& line = static_cast<const Line_&>(*read[0]->entity_lists()[0]->entities()[0]);
    EXPECT_TRUE(points_equal(line.p1, far));
    EXPECT_EQ(bits(line.p2.x), bits(-0.0));
    EXPECT_EQ(line.p2.y, 1e-300);
    EXPECT_EQ(line.p2.z, 1e300);
    const auto& text = static_cast<const Text_&>(*read[0]->entity_lists()[1]->entities()[0]);
    EXPECT_EQ(text.height, 0.0004);
    const auto& point = static_cast<const Point_&>(*read[0]->entity_lists()[3]->entities()[0]);
    EXPECT_TRUE(points_equal(point.p1, make_point3D(infinity, -infinity, 0)));

    // Written again, the drawing gives the same bytes: every number came back.
    std::vector<const Entity_List*> read_lists;
    for (const auto& list : read[0]->entity_lists())
        read_lists.push_back(list.get());
    // This also covers what was not compared field by field, such as the arc's radius of 1/3 and
    // its angles after the trip through radians.
    String_output second;
    DXF_Writer(second, {{"SURVEY", 7, read_lists}}).write_file();
    EXPECT_EQ(second.written, first.written);
}
