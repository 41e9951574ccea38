// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/celllook.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "terminal/cursesinc.h"

namespace qrb::terminal {

namespace {

// Checks how a PC text cell, with sixteen foregrounds, eight backgrounds and blink, turns into
// curses attributes. choose_palette picks a palette from the terminal's colour support, colour
// count and pair count. For that palette cell_look gives a pair number with bold, blink and hidden
// flags, and pair_fg and pair_bg tell which colours the pair stands for. The big loop checks those
// against curses_colour, so it relies on the table in the first test.
TEST(CellLook, PcColoursMapToTheCursesColoursOfTheSameLook) {
    const struct {
        int pc;
        short curses;
    } cases[] = {
        {0, COLOR_BLACK}, {1, COLOR_BLUE},   {2, COLOR_GREEN},  {3, COLOR_CYAN},
        {4, COLOR_RED},   {5, COLOR_MAGENTA}, {6, COLOR_YELLOW}, {7, COLOR_WHITE},
        {9, COLOR_BLUE + 8}, {15, COLOR_WHITE + 8},
    };
    for (const auto& c : cases) EXPECT_EQ(curses_colour(c.pc), c.curses) << c.pc;
}

TEST(CellLook, ThePaletteFollowsWhatTheTerminalOffers) {
    EXPECT_EQ(choose_palette(true, 256, 65536), Palette::sixteen);
    // Sixteen foregrounds on eight backgrounds make 128 combinations: 256 pairs hold them, but
    // with 64 the same sixteen colours fall back to the eight palette, whose 8 x 8 combinations
    // just fit.
    EXPECT_EQ(choose_palette(true, 16, 256), Palette::sixteen);
    EXPECT_EQ(choose_palette(true, 16, 64), Palette::eight);
    EXPECT_EQ(choose_palette(true, 8, 64), Palette::eight);
    EXPECT_EQ(choose_palette(false, 8, 64), Palette::none);
    EXPECT_EQ(choose_palette(true, 2, 2), Palette::none);
}

// Every foreground and background shows distinct, through a pair that is
// set up with exactly those colours (bright by bold on 8 colours).
TEST(CellLook, EveryColourPairIsDistinctAndSetUpRight) {
    for (Palette palette : {Palette::sixteen, Palette::eight}) {
        std::set<std::tuple<short, bool, bool>> seen;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 16; ++fg) {
                for (bool blink : {false, true}) {
                    const console::Cell cell{'A', static_cast<uint8_t>(fg), blink, static_cast<uint8_t>(bg)};
                    const CellLook look = cell_look(cell, palette);
                    SCOPED_TRACE(testing::Message() << int(palette) << ": " << fg << " on " << bg);
                    EXPECT_EQ(look.blink, blink);
                    // Pair 0 is the curses default pair, so it must not turn up here. ASSERT ends
                    // the test at once, before pair_fg and pair_bg are asked about a number out of
                    // range.
                    ASSERT_GE(look.pair, 1);
                    ASSERT_LE(look.pair, last_pair(palette));
                    if (palette == Palette::eight && fg % 8 == 0 && bg == 0) {
                        // Black on black: nothing to see, shown as blanks.
                        EXPECT_TRUE(look.hidden);
                        EXPECT_EQ(pair_bg(palette, look.pair), COLOR_BLACK);
                        continue;
                    }
                    EXPECT_FALSE(look.hidden);
                    // On eight colours the bright bit is masked off: 12 becomes 4, red, and only
                    // the bold flag tells it from plain 4.
                    const short want_fg = palette == Palette::sixteen ? curses_colour(fg) : curses_colour(fg & 7);
                    EXPECT_EQ(pair_fg(palette, look.pair), want_fg);
                    EXPECT_EQ(pair_bg(palette, look.pair), curses_colour(bg));
                    EXPECT_EQ(look.bold, palette == Palette::eight && fg >= 8);
                    // insert reports false for a look already seen under this palette.
                    EXPECT_TRUE(seen.insert({look.pair, look.bold, look.blink}).second);
                }
            }
        }
    }
}

TEST(CellLook, WithoutColoursBrightIsBoldAndBlinkStays) {
    const CellLook bright = cell_look(console::Cell{'x', 15, true, 1}, Palette::none);
    EXPECT_EQ(bright, (CellLook{0, true, true, false}));
    EXPECT_EQ(cell_look(console::Cell{'x', 7, false, 1}, Palette::none), CellLook{});
}

}  // namespace

}  // namespace qrb::terminal
