// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/shownframe.h"

#include <gtest/gtest.h>

namespace qrb::terminal {

namespace {

std::vector<CellRun> whole_screen() {
    std::vector<CellRun> all;
    for (int row = 1; row <= console::Screen::rows; ++row) all.push_back({row, 1, console::Screen::cols});
    return all;
}

TEST(ShownFrame, SendsEverythingFirstThenOnlyWhatChanged) {
    ShownFrame frame;
    console::Screen screen;
    EXPECT_EQ(frame.update(screen), whole_screen());
    EXPECT_TRUE(frame.update(screen).empty());  // idle: nothing to send

    screen.at(1, 1).ch = 'a';
    screen.at(1, 2).ch = 'b';
    screen.at(1, 5).bg = 1;       // a colour alone is a change
    screen.at(3, 80).blink = true;
    screen.at(25, 80).ch = 'z';   // the last cell of the message line
    EXPECT_EQ(frame.update(screen), (std::vector<CellRun>{{1, 1, 2}, {1, 5, 1}, {3, 80, 1}, {25, 80, 1}}));
    EXPECT_TRUE(frame.update(screen).empty());
}

TEST(ShownFrame, AWriteOfTheSameCellsIsNoChange) {
    ShownFrame frame;
    console::Screen screen;
    screen.at(12, 20).ch = 'T';
    frame.update(screen);
    console::Screen again;  // redrawn from scratch with the same text
    again.at(12, 20).ch = 'T';
    EXPECT_TRUE(frame.update(again).empty());
}

TEST(ShownFrame, InvalidateSendsEverythingAgain) {
    ShownFrame frame;
    console::Screen screen;
    frame.update(screen);
    frame.invalidate();
    EXPECT_EQ(frame.update(screen), whole_screen());
    EXPECT_TRUE(frame.update(screen).empty());
}

}  // namespace

}  // namespace qrb::terminal
