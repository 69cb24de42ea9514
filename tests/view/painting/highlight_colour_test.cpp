#include "view/painting/highlight_colour.h"

#include <gtest/gtest.h>

namespace {

constexpr Screen_colour white = 0xFFFFFF;
constexpr Screen_colour dark = 0x302821; // the dark background, blue in the high byte

} // namespace

TEST(Highlight_colour, TheComplementUnlessItVanishesIntoTheBackgroundOrTheEntity)
{
    const struct {
        Screen_colour own;
        bool dark;
        Screen_colour background;
        Screen_colour expected;
    } cases[] = {
        {0x0000FF, false, white, 0xFFFF00}, // red: cyan
        {0x00FF00, false, white, 0xFF00FF}, // green: magenta
        {0x0000FF, true, dark, 0xFFFF00},   // red on dark: cyan too
        // Black shows black on white: its complement, white, would vanish.
        {0x000000, false, white, 0xFF00FF},
        // Black shows white on dark: its complement would be black on dark.
        {0x000000, true, dark, 0xFF00FF},
        // White shows black on dark: its complement is kept as black, which
        // the canvas shows white.
        {0xFFFFFF, true, dark, 0x000000},
        // A mid grey is its own complement, near enough: a signal colour.
        {0x808080, false, white, 0xFF00FF},
        // Magenta on white: its complement green is fine.
        {0xFF00FF, false, white, 0x00FF00},
        // Upper bits of the colour are not part of it.
        {0xFF0000FF, false, white, 0xFFFF00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(highlight_colour(c.own, c.dark, c.background), c.expected) << std::hex << c.own;
}
