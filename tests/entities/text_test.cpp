/*
 * Checks what Text_ and Attrib_ save, describe and draw. Saved pairs collect in a String_output
 * and drawing calls collect as strings in a Recording_canvas, so the order of the calls is tested
 * along with their values. Test_view turns world points into pixels, by default one per unit with
 * y counted down from 100.
 */
#include "entities/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_canvas.h"
#include "support/string_output.h"
#include "test_views.h"

using Calls = std::vector<std::string>;

TEST(TextEntity, WritesItsPairsWithTheTextUnchanged)
{
    // The layer name is an argument of write_to_DXF, not of the constructor, and comes out under
    // code 8. An empty text still writes its code 1 with an empty value.
    struct Case {
        const char* text;
        std::string written;
    };
    const Case cases[] = {
        {"Hello", crlf_lines({"0", "TEXT", "8", "NOTES", "62", "3", "10", "1.000", "20", "2.000", "30",
                              "0.000", "40", "2.500", "1", "Hello"})},
        {"", crlf_lines({"0", "TEXT", "8", "NOTES", "62", "3", "10", "1.000", "20", "2.000", "30", "0.000",
                         "40", "2.500", "1", ""})},
        // Windows-1252 bytes go back to the file as they came.
        {"Stra\xDF"
         "e",
         crlf_lines({"0", "TEXT", "8", "NOTES", "62", "3", "10", "1.000", "20", "2.000", "30", "0.000", "40",
                     "2.500", "1",
                     "Stra\xDF"
                     "e"})},
    };
    for (const auto& c : cases) {
        Text_ text(make_point3D(1, 2, 0), c.text, 2.5, 3);
        String_output out;
        text.write_to_DXF(out, "NOTES");
        EXPECT_EQ(out.written, c.written) << c.text;
    }
}

TEST(TextEntity, AttribAddsItsTag)
{
    // The constructor takes the value before the tag, and saving keeps that order: value under
    // code 1, then tag under code 2.
    Attrib_ attrib(make_point3D(1, 2, 0), "42", "ROOM", 0.5, 7);
    String_output out;
    attrib.write_to_DXF(out, "0");
    EXPECT_EQ(out.written, crlf_lines({"0", "ATTRIB", "8", "0", "62", "7", "10", "1.000", "20", "2.000", "30",
                                       "0.000", "40", "0.500", "1", "42", "2", "ROOM"}));
    EXPECT_EQ(attrib.details(), "Attrib_\r\n(1.00,\t2.00,\t0.00)\r\n42\r\nHeight = 0.500\r\nROOM");
}

TEST(TextEntity, DescribesPositionTextAndHeight)
{
    Text_ text(make_point3D(1, 2, 0), "Hello", 2.5, 1);
    EXPECT_EQ(text.details(), "Text_\r\n(1.00,\t2.00,\t0.00)\r\nHello\r\nHeight = 2.500");
    // Shown texts are decoded: Windows-1252 here, since the bytes are not UTF-8.
    Text_ latin(make_point3D(0, 0, 0),
                "Stra\xDF"
                "e",
                1, 1);
    EXPECT_EQ(latin.details(), "Text_\r\n(0.00,\t0.00,\t0.00)\r\nStra\xC3\x9F"
                               "e\r\nHeight = 1.000");
}

TEST(TextEntity, DrawSetsFontHeightFromTheScreenHeightPlusTwo)
{
    // At 2 pixels per unit the height of 10 gives 20 pixels, and 2 more make 22. World y 50 is 50
    // units below the top of 100, so it lands on pixel row 100.
    Text_ text(make_point3D(5, 50, 0), "Hello", 10, 1);
    Recording_canvas canvas;
    text.Draw(canvas, Test_view{2, 100});
    EXPECT_EQ(canvas.calls,
              (Calls{"pen 0x0000FF", "font height 22", "font colour 0x0000FF", "text 10,100 Hello"}));
}

TEST(TextEntity, FontChangesOnlyWhenTheyDiffer)
{
    Text_ first(make_point3D(0, 0, 0), "one", 10, 1);
    Text_ second(make_point3D(0, 20, 0), "two", 10, 1);
    // Both texts must go to the same canvas: the second has the same colour and height, so it adds
    // nothing but its text call.
    Recording_canvas canvas;
    first.Draw(canvas, Test_view{});
    second.Draw(canvas, Test_view{});
    EXPECT_EQ(canvas.calls, (Calls{"pen 0x0000FF", "font height 12", "font colour 0x0000FF", "text 0,100 one",
                                   "text 0,80 two"}));
}

TEST(TextEntity, AHeightOfNoPixelsDrawsNoTextButStillItsCross)
{
    Text_ text(make_point3D(10, 90, 0), "tiny", 0.1, 1);
    Recording_canvas canvas;
    text.Draw(canvas, Test_view{});
    EXPECT_EQ(canvas.calls, (Calls{"pen 0x0000FF"}));
    // Cleared so that the next comparison sees the cross alone. Its centre is pixel 10,10, and
    // each stroke starts 2 pixels left of it and ends 3 pixels right.
    canvas.calls.clear();
    text.DrawVertices(canvas, Test_view{});
    EXPECT_EQ(canvas.calls, (Calls{"move 8,8", "line 13,13", "move 8,12", "line 13,7"}));
}

TEST(TextEntity, AttribDrawsItsValueNeverItsTag)
{
    Attrib_ attrib(make_point3D(0, 90, 0), "value", "TAG", 5, 2);
    Recording_canvas canvas;
    attrib.Draw(canvas, Test_view{});
    EXPECT_EQ(canvas.calls.back(), "text 0,10 value");
}
