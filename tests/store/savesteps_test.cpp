// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/savesteps.h"

#include <gtest/gtest.h>

#include "store/datafile.h"
#include "tests/support/flowrig.h"

namespace qrb::store {

namespace {

// A contest in progress at the log menu.
struct Desk : test::FlowRig {
    // Fills the contest directly instead of typing it, with the same figures the example data file
    // below holds, so saving and loading are tested on the same contest.
    Desk() {
        setup(144, "Y", 25);
        home("IO91WB");
        contest.qsocount = 2;
        contest.calltable.set(1, "G4ABC");
        contest.calltable.set(2, "F6XYZ");
        contest.maxdx = 212;
        contest.scoresum = 310;
        contest.pageqsos = 2;
        contest.pagesum = 120;
    }
};

// The position is that of the middle of IO91WB: 51.0625 north and 0.125 west, west being negative.
// The count of 2 says how many callsign lines follow, so a change to one needs a change to the
// other.
const std::string example =
    " 51.0625 \r\n-.125 \r\n 2 \r\nG4ABC\r\nF6XYZ\r\n 144 \r\n 0 \r\nIO91WB\r\n 212 \r\n 310 \r\nY\r\n 2 \r\n 25 \r\n "
    "120 \r\n";

// The 1 picks the save from the menu and the rest is the name, typed in lower case to show that it
// is stored in capitals.
TEST(SaveSteps, SavesUnderTheUpperCasedNameAndReturnsToTheLogMenu) {
    Desk d;
    d.run(record::Step::log_menu, "1contest.dat<CR><IDLE>");
    EXPECT_EQ(d.contest.datafile, "CONTEST.DAT");
    // Has to come before the lookup by name below, which would itself add an empty entry for a
    // missing file.
    ASSERT_EQ(d.disk.files.count("CONTEST.DAT"), 1u);
    EXPECT_EQ(d.disk.files["CONTEST.DAT"], datafile_bytes(d.contest));
    EXPECT_EQ(d.text(23, 2, 46), std::string(46, ' '));        // prompt erased
    EXPECT_EQ(d.text(25, 1, 27), std::string(27, ' '));        // "Saving data" erased
    EXPECT_EQ(d.text(21, 60, 21), "<1> Save data        ");    // menu again
    EXPECT_EQ(d.contest.errcontext, "fsave");
}

// An old name is set in both halves: an empty answer must not fall back on it and write a file,
// and Esc must clear it. Each half has its own desk, so nothing carries over.
TEST(SaveSteps, EmptyNameAsksAgainAndEscCancels) {
    Desk d;
    d.contest.datafile = "OLD.DAT";
    d.run(record::Step::save_name, "<CR>");
    EXPECT_EQ(d.text(23, 2, 15), "Enter Filename:");
    EXPECT_TRUE(d.disk.files.empty());

    Desk e;
    e.contest.datafile = "OLD.DAT";
    e.run(record::Step::save_name, "<ESC><IDLE>");
    EXPECT_EQ(e.contest.datafile, "");  // F2 is no longer offered
    EXPECT_EQ(e.text(23, 2, 49), std::string(49, ' '));
    EXPECT_EQ(e.text(21, 60, 21), "<1> Save data        ");
    EXPECT_TRUE(e.disk.files.empty());
}

TEST(SaveSteps, FailedSaveShowsTheFaultAndAsksForANameAgain) {
    Desk d;
    // Makes the disk refuse the save with code 61, which the operator sees as the message about
    // space.
    d.disk.fail_code = 61;
    d.run(record::Step::save_name, "FULL.DAT<CR>");
    EXPECT_EQ(d.speaker.beeps(), 1);
    EXPECT_EQ(d.text(25, 1, 24), "Not enough space on disk");
    EXPECT_EQ(test::colours(d.screen(), 25, 1, 24), "7/4");
    EXPECT_EQ(d.text(23, 2, 15), "Enter Filename:");
    EXPECT_EQ(d.text(23, 18, 2), std::string(1, static_cast<char>(254)) + "_");  // an empty field
    EXPECT_EQ(d.contest.qsocount, 2);                                         // nothing lost
    // Mended, the same name saves.
    d.disk.fail_code = 0;
    d.run(record::Step::save_name, "FULL.DAT<CR><IDLE>");
    EXPECT_EQ(d.disk.files.count("FULL.DAT"), 1u);
}

// F2 saves under the name already known without asking for one, so the name is set before the
// prompt is run.
TEST(SaveSteps, QuickSaveWritesTheFileAgainAndReturnsToThePrompt) {
    Desk d;
    d.contest.datafile = "CONTEST.DAT";
    d.run(record::Step::another, "<F2><IDLE>");
    EXPECT_EQ(d.disk.files.count("CONTEST.DAT"), 1u);
    EXPECT_EQ(d.text(23, 2, 43), "Another station? Y/N      <F2> To save data");
    EXPECT_EQ(d.contest.quicksave, 0);  // the redrawn prompt clears it
}

// Unlike a failed save by name, this one does not lead to the name prompt: the operator is back at
// the question with the message still up and can press F2 again.
TEST(SaveSteps, FailedQuickSaveReturnsToThePromptStillOfferingF2) {
    Desk d;
    d.contest.datafile = "CONTEST.DAT";
    d.disk.fail_code = 70;
    d.run(record::Step::another, "<F2><IDLE>");
    EXPECT_EQ(d.text(25, 1, 27), "The disk is write protected");
    EXPECT_EQ(d.text(23, 2, 43), "Another station? Y/N      <F2> To save data");
    // A save by name leaves fsave here instead, so the context tells the two ways of saving apart.
    EXPECT_EQ(d.contest.errcontext, "saveret");
    // The next key erases the message line.
    d.run(record::Step::another, "x<IDLE>");
    EXPECT_EQ(d.text(25, 1, 37), std::string(37, ' '));
}

// The name typed in lower case finds the file stored in capitals.
TEST(LoadSteps, LoadsTheContestAndOffersTheNextContact) {
    test::FlowRig r;
    r.disk.files["CONTEST.DAT"] = example;
    r.run(record::Step::load_name, "contest.dat<CR>");
    EXPECT_EQ(r.contest.datafile, "CONTEST.DAT");
    EXPECT_EQ(r.contest.qsocount, 2);
    EXPECT_EQ(r.contest.calltable[2], "F6XYZ");
    EXPECT_EQ(r.contest.scoresum, 310);
    EXPECT_EQ(r.text(3, 16, 6), "IO91WB");
    // The latitude 51.0625 from the file, shown rounded to three places.
    EXPECT_EQ(r.text(3, 35, 8), " +51.063");
    // The number of the next contact: 2 loaded plus 1.
    EXPECT_EQ(r.text(7, 72, 4), "   3");
    // A data file alone: the details of its contacts are not known.
    EXPECT_EQ(r.text(25, 1, 37), "Details of earlier QSOs not known    ");
    EXPECT_EQ(test::colours(r.screen(), 1, 1, 80), "7/1");
}

TEST(LoadSteps, ALoadThatFinishedACutOffSaveSaysSo) {
    test::FlowRig r;
    r.disk.files["CONTEST.DAT"] = example;
    r.disk.finished_save = true;
    r.run(record::Step::load_name, "contest.dat<CR>");
    EXPECT_EQ(r.contest.qsocount, 2);
    EXPECT_EQ(r.text(25, 1, 30), "Unfinished save completed     ");
    EXPECT_EQ(r.text(7, 72, 4), "   3");
}

// The printer is on before the load. The new header must be the first thing printed, with the
// locator from the file, and loading must not switch the printer off.
TEST(LoadSteps, LoadingWhilePrintingPrintsANewHeader) {
    test::FlowRig r;
    r.contest.printeron = 1;
    r.disk.files["CONTEST.DAT"] = example;
    r.run(record::Step::load_name, "contest.dat<CR>");
    EXPECT_EQ(r.printer.output.rfind("      V U V A Z O V I", 0), 0u);
    EXPECT_NE(r.printer.output.find("Home Locator IO91WB"), std::string::npos);
    EXPECT_EQ(r.contest.printeron, 1);
}

TEST(LoadSteps, FaultsShowTheirMessageAndTheNamePromptAgain) {
    // The second file promises 2 callsigns and ends after one, which gives error 62. The third has
    // 40000 in the place of the count, too large a number, which gives error 6.
    struct Case {
        const char* file;  // content of X.DAT, or nullptr for none
        const char* message;
    } cases[] = {
        {nullptr, "Can't find it"},
        {" 51.0625 \r\n-.125 \r\n 2 \r\nG4ABC\r\n", "SOMETHING'S WRONG - ERROR  62 "},
        {" 1 \r\n 2 \r\n 40000 \r\n", "SOMETHING'S WRONG - ERROR  6 "},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so the beep counted and the message seen belong to this fault
        // alone.
        test::FlowRig r;
        if (c.file) r.disk.files["X.DAT"] = c.file;
        r.run(record::Step::load_name, "x.dat<CR>");
        // Compares only as many characters as the message has, since the messages differ in length
        // and the line is read at full width.
        EXPECT_EQ(r.text(25, 1, 37).substr(0, std::string(c.message).size()), c.message) << c.message;
        EXPECT_EQ(test::colours(r.screen(), 25, 1, std::string(c.message).size()), "7/4") << c.message;
        EXPECT_EQ(r.text(23, 2, 15), "Enter Filename:") << c.message;
        EXPECT_EQ(r.speaker.beeps(), 1) << c.message;
        EXPECT_EQ(r.contest.errcontext, "fileload") << c.message;
    }
}

// Calls the step itself instead of running the flow, because the step it returns is what is
// checked; the key must be queued before the call.
TEST(LoadSteps, EscLeadsBackToTheMainMenu) {
    test::FlowRig r;
    r.keys.add("<ESC>");
    EXPECT_EQ(load_name_step(r.contest, r.console, r.disk), record::Step::main_menu);
    EXPECT_EQ(r.contest.datafile, "");
}

}  // namespace

}  // namespace qrb::store
