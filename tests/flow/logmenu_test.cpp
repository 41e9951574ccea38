// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/screens.h"

#include <gtest/gtest.h>

#include "tests/support/flowrig.h"

namespace qrb::flow {

namespace {

// A contest in progress on 144 MHz with three contacts and 12 points, so that a restart has
// something to clear. Only contact 1 has a call.
struct Menu : test::FlowRig {
    Menu() {
        setup(144, "N");
        home("IO91WM");
        contest.qsocount = 3;
        contest.calltable.set(1, "G4ABC");
        contest.scoresum = 12;
    }
};

TEST(LogMenu, DrawsItsFiveItemsInWhiteOnRed) {
    Menu m;
    m.run(record::Step::log_menu, "<IDLE>");
    const char* items[] = {"<1> Save data        ", "<2> Continue         ", "<3> Print total score",
                           "<4> Restart program  ", "<5> Quit             "};
    // The menu fills rows 21 to 25 and columns 60 to 80, so row 21 maps to items[0] and row 25 to
    // items[4].
    for (int row = 21; row <= 25; ++row) {
        EXPECT_EQ(m.text(row, 60, 21), items[row - 21]);
        EXPECT_EQ(test::colours(m.screen(), row, 60, 21), "7/4");
    }
}

TEST(LogMenu, KeysLeadToTheirSteps) {
    struct Case {
        const char* key;
        record::Step next;
    } cases[] = {
        {"1", record::Step::save_name},          {"2", record::Step::callsign},
        {"3", record::Step::total_score},        {"x", record::Step::log_menu_again},
        {"<ESC>", record::Step::log_menu_again}, {"<F2>", record::Step::log_menu_again},
        {"", record::Step::log_menu_again},
    };
    for (const Case& k : cases) {
        Menu m;
        // An empty key in the table stands for no key pressed, which the script spells <IDLE>.
        m.keys.add(k.key[0] ? k.key : "<IDLE>");
        // Calls the step directly instead of running the flow, so the step it returns can be
        // checked before anything acts on it.
        EXPECT_EQ(log_menu(m.contest, m.console, true), k.next) << k.key;
        // A key erases the menu; no key leaves it drawn.
        EXPECT_EQ(m.text(21, 60, 21), k.key[0] ? std::string(21, ' ') : "<1> Save data        ") << k.key;
    }
}

TEST(LogMenu, RestartRequestDoesNotOutliveTheMenuPass) {
    Menu m;
    // Asks for a restart, declines it, then asks to quit. A restart request left standing would
    // show up in the question on row 25 or in the flag.
    m.run(record::Step::log_menu, "4n5");
    EXPECT_EQ(m.text(25, 1, 18), "Quit Qrbtally? Y/N");
    EXPECT_EQ(m.contest.restarting, 0);
}

TEST(LogMenu, DeclinedRestartRedrawsTheMenuWithoutThePageTotal) {
    Menu m;
    m.contest.pagetotals = 'Y';
    m.contest.pagesum = 7;
    // The script stops with the restart question still open, and the second run below answers it.
    m.run(record::Step::log_menu, "4");
    EXPECT_EQ(m.text(20, 10, 27), " Page total points =      7");
    EXPECT_EQ(m.text(25, 1, 21), "Restart Qrbtally? Y/N");
    m.console.locate(20, 10);
    // Wipes the page total by hand, so that if the redraw printed it again it would be seen on row
    // 20.
    m.console.show(std::string(27, ' '), false);
    m.run(record::Step::log_menu_again, "n<IDLE>");
    EXPECT_EQ(m.text(20, 10, 27), std::string(27, ' '));
    EXPECT_EQ(m.text(25, 60, 21), "<5> Quit             ");
}

TEST(LogMenu, RestartResetsEverythingAndShowsTheTitleScreen) {
    Menu m;
    // These fields are given values other than their reset state, since otherwise the checks after
    // the restart would prove nothing.
    m.contest.printeron = 1;
    m.contest.datafile = "OLD.DAT";
    m.contest.errcontext = "saveret";
    m.run(record::Step::log_menu, "4y");
    EXPECT_FALSE(m.quit);
    EXPECT_EQ(m.contest.qsocount, 0);
    EXPECT_EQ(m.contest.calltable[1], "");
    EXPECT_EQ(m.contest.homeloc, "");
    EXPECT_EQ(m.contest.datafile, "");
    EXPECT_EQ(m.contest.printeron, 0);
    EXPECT_EQ(m.contest.errcontext, "");
    // At least one call is required; the exact number is left open.
    EXPECT_GE(m.printer.closes, 1);
    EXPECT_GE(m.speaker.stops, 1);
    // The question stays on row 25 over the title screen.
    EXPECT_EQ(m.text(25, 1, 21), "Restart Qrbtally? Y/N");
    EXPECT_EQ(m.text(23, 18, 46), "Press ESC to quit or any other key to continue");
}

// The quit question is written on a cleared row 25, so nothing that stood
// there before shows behind it.
TEST(LogMenu, TheQuestionIsWrittenOnAClearedMessageLine) {
    // Each case first puts other text on row 25 and then reaches the quit question by a different
    // road. A disk_code of 0 leaves the disk working.
    struct Case {
        const char* name;
        record::Step from;
        const char* script;
        int16_t disk_code;
    } cases[] = {
        {"after a restart", record::Step::log_menu, "4y<ESC>", 0},
        {"after a failed load", record::Step::load_name, "X.DAT<CR><IDLE><ESC><ESC><ESC><ESC><ESC>", 13},
    };
    for (const Case& c : cases) {
        Menu m;
        m.disk.fail_code = c.disk_code;
        m.run(c.from, c.script);
        // The question takes 18 columns and the restart question 21, so without clearing the line
        // would read "Quit Qrbtally? Y/NY/N". The 19 blanks check the columns after it up to 37.
        EXPECT_EQ(m.text(25, 1, 37), "Quit Qrbtally? Y/N" + std::string(19, ' ')) << c.name;
        EXPECT_EQ(test::colours(m.screen(), 25, 19, 19), "7/1") << c.name;
    }
}

TEST(LogMenu, QuitClearsTheScreenInWhiteOnBlackAndEndsTheFlow) {
    Menu m;
    m.run(record::Step::log_menu, "5y");
    EXPECT_TRUE(m.quit);
    // Row 25 is left out because the question stays there after the rest of the screen is cleared.
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(m.text(row, 1, 80), std::string(80, ' '));
        EXPECT_EQ(test::colours(m.screen(), row, 1, 80), "7/0");
    }
    EXPECT_EQ(m.text(25, 1, 18), "Quit Qrbtally? Y/N");
    EXPECT_GE(m.printer.closes, 1);
}

TEST(LogMenu, ConfirmIgnoresEveryKeyButYAndN) {
    Menu m;
    // Had any of these keys ended the question, "1" would have opened the
    // save prompt and Y would have been typed into it.
    m.run(record::Step::log_menu, "5<ESC>x<F2>1Y");
    // The capital Y ends the question just as the small y does in the test above.
    EXPECT_TRUE(m.quit);
}

TEST(LogMenu, TotalScoreWithoutAPrinterBeepsAndComesBack) {
    Menu m;
    m.run(record::Step::log_menu, "3<IDLE>");
    // The refusal is one beep, with nothing sent to the printer and the menu drawn again;
    // errcontext keeps the name of the step that was tried.
    EXPECT_EQ(m.speaker.beeps(), 1);
    EXPECT_TRUE(m.printer.output.empty());
    EXPECT_EQ(m.contest.errcontext, "totalscore");
    EXPECT_EQ(m.text(21, 60, 21), "<1> Save data        ");
}

}  // namespace

}  // namespace qrb::flow
