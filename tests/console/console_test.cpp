// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/console.h"

#include <gtest/gtest.h>

#include "tests/support/scriptedconsole.h"
#include "text/ascii.h"

namespace qrb::console {

namespace {

// Drives a Console from scripted keys and a recording speaker, then checks the cells, colours,
// cursor and tones that result. A test that needs a console builds its own Rig, so no screen,
// cursor or unread key passes from one test to the next. The keys and speaker stand before the
// console because members are built in that order and the console is handed both when it is made.
struct Rig {
    test::ScriptedKeys keys;
    test::RecordingSpeaker speaker;
    Console console{keys, speaker};
};

TEST(Console, ShowWritesInTheCurrentColoursAndMovesTheCursor) {
    Rig r;
    r.console.setcolour(20, 0);
    r.console.locate(3, 78);
    r.console.show("abcdef", false);  // clipped at column 80
    EXPECT_EQ(r.console.screen().text(3, 78, 3), "abc");
    EXPECT_EQ(test::colours(r.console.screen(), 3, 78, 3), "20/0");
    // Columns 78 to 80 take "abc"; the blank at the start of row 4 shows that "def" is dropped,
    // not wrapped.
    EXPECT_EQ(r.console.screen().at(4, 1).ch, ' ');
    r.console.locate(5, 10);
    r.console.show("x", true);
    EXPECT_EQ(r.console.row(), 6);
    EXPECT_EQ(r.console.col(), 1);
}

TEST(Console, NothingScrollsAtTheBottom) {
    Rig r;
    r.console.locate(1, 1);
    r.console.show("top", false);
    r.console.locate(25, 80);
    r.console.show("Z", true);
    // The line end after "Z" found no row below, so the cursor went back to column 1 of row 25 and
    // "Y" lands there.
    r.console.show("Y", false);
    EXPECT_EQ(r.console.screen().text(1, 1, 3), "top");
    EXPECT_EQ(r.console.screen().at(25, 80).ch, 'Z');
    EXPECT_EQ(r.console.screen().text(25, 1, 1), "Y");
}

TEST(Console, ClsLeavesRow25) {
    Rig r;
    r.console.setcolour(7, 4);
    r.console.locate(25, 1);
    r.console.show("Loading data", false);
    // A colour other than row 25's 7/4, so that a clear reaching that row would show in its
    // colours too.
    r.console.setcolour(7, 1);
    r.console.cls();
    EXPECT_EQ(r.console.screen().text(25, 1, 12), "Loading data");
    EXPECT_EQ(test::colours(r.console.screen(), 25, 1, 12), "7/4");
    EXPECT_EQ(test::colours(r.console.screen(), 1, 1, 80), "7/1");
    EXPECT_EQ(test::colours(r.console.screen(), 24, 1, 80), "7/1");
    EXPECT_EQ(r.console.row(), 1);
    EXPECT_EQ(r.console.col(), 1);
}

TEST(Console, AnUnseenConsoleMovesItsCursorAsAShownOneAndKeepsNoCells) {
    Rig shown;
    test::ScriptedKeys keys;
    test::RecordingSpeaker speaker;
    Console unseen{keys, speaker, nullptr, Cells::unseen};
    struct Step {
        int row, col;
        const char* text;
        bool line_end;
    };
    // Within a row, clipped at column 80, at the bottom row, and after cls.
    const Step steps[] = {{3, 10, "abc", false}, {3, 78, "abcdef", false}, {0, 0, "xy", false},
                          {25, 79, "Z", true},   {0, 0, "", true},          {7, 1, "", false}};
    for (const Step& step : steps) {
        for (Console* console : {&shown.console, &unseen}) {
            // Row 0 means no move: the step writes from where the one before left the cursor,
            // which also tests the position after clipping.
            if (step.row > 0) console->locate(step.row, step.col);
            console->show(step.text, step.line_end);
        }
        EXPECT_EQ(unseen.row(), shown.console.row()) << step.text;
        EXPECT_EQ(unseen.col(), shown.console.col()) << step.text;
    }
    unseen.setcolour(7, 1);
    unseen.cls();
    EXPECT_EQ(unseen.row(), 1);
    EXPECT_EQ(unseen.col(), 1);
    EXPECT_EQ(unseen.screen(), Screen{});
    EXPECT_EQ(shown.console.screen().text(3, 78, 3), "abc");
}

TEST(Console, ExtendedKeysPollWholeAndReadInTwoHalves) {
    Rig r;
    r.keys.add("<IDLE><F2>y<F2>");
    EXPECT_EQ(r.console.pollkey(), "");
    // Built with its length, since a plain literal would end at the leading NUL and compare as
    // empty.
    EXPECT_EQ(r.console.pollkey(), std::string("\0<", 2));
    EXPECT_EQ(r.console.pollkey(), "y");
    EXPECT_EQ(r.console.readkey(), '\0');
    EXPECT_EQ(r.console.readkey(), '<');
    EXPECT_THROW(r.console.pollkey(), test::ScriptEnded);
}

TEST(Console, BeepIs400HzForTwoTicks) {
    Rig r;
    r.console.beep();
    r.console.tone(800, 2);
    EXPECT_EQ(r.speaker.tones, (std::vector<test::Tone>{{400, 2}, {800, 2}}));
}

TEST(Console, UppercaseChangesOnlyLettersAToZ) {
    EXPECT_EQ(text::uppercase("g4abc/p \x82y"), "G4ABC/P \x82Y");
}

}  // namespace

}  // namespace qrb::console
