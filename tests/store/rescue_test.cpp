// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/rescue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/companion.h"
#include "store/datafile.h"
#include "tests/support/flowrig.h"
#include "tests/support/tempfolder.h"

namespace qrb::store {

namespace {

// Checks what a rescue keeps of an unsaved contest: the contacts up to the last result shown, with
// the totals of that moment. Several tests type a contest through the flow rig, turn it into
// rescue bytes and read those into an empty contest, so the writer is judged by what the loader
// makes of its file. The live contest may have run ahead of its checkpoint, and that difference is
// what the tests look at. The last ones cover the places tried, the notice to the operator and the
// file names.
struct Contesting : test::FlowRig {
    Contesting() { setup(144, "Y", 25); }
};

// Two contacts are finished and the third has only its callsign, so the live count is 3 while the
// file must say 2. The first contact scores 3 and the second 67, which gives the 70 expected in
// both totals, as both contacts are on the same page.
TEST(Rescue, HoldsEveryShownContactAndNotTheOneHalfEntered) {
    Contesting c;
    c.run(record::Step::homeloc, "IO91WM<CR>G4ABC<CR>JO01AA<CR>yF6XYZ<CR>KN05AA<CR>yG0HALF<CR>");
    ASSERT_EQ(c.contest.qsocount, 3);  // the third is being entered
    EXPECT_TRUE(needs_rescue(c.contest));

    record::Contest back;
    read_datafile(rescue_bytes(c.contest), back);
    EXPECT_EQ(back.qsocount, 2);
    EXPECT_EQ(back.calltable[1], "G4ABC");
    EXPECT_EQ(back.calltable[2], "F6XYZ");
    EXPECT_EQ(back.scoresum, 70);
    EXPECT_EQ(back.pagesum, 70);
    EXPECT_EQ(back.pageqsos, 2);
    EXPECT_EQ(back.maxdx, 1651);
    EXPECT_EQ(back.homeloc, "IO91WM");
}

// The details go to a second file named after the first with .QSO added. The data file is read
// first because the details are taken into the contest it has filled.
TEST(Rescue, KeepsTheDetailsOfItsContactsBesideIt) {
    Contesting c;
    c.run(record::Step::homeloc, "IO91WM<CR>G4ABC<CR>JO01AA<CR>yF6XYZ<CR>KN05AA<CR>yG0HALF<CR>");
    test::TempFolder dir("qrbrescue");
    const std::string path = write_rescue(c.contest, dir.path().string(), 1798020000);
    record::Contest back;
    read_datafile(test::file_bytes(path), back);
    EXPECT_EQ(take_details(test::file_bytes(path + ".QSO"), back), "");
    ASSERT_EQ(back.qsocount, 2);
    EXPECT_EQ(back.details[2].locator, "KN05AA");
    EXPECT_EQ(back.details[2].points, c.contest.details[2].points);
    // Slot 3 is looked at although only two contacts were loaded, to show that nothing of G0HALF
    // came through the details file either.
    EXPECT_EQ(back.details[3].known, 0) << "the contact half entered is in neither file";
}

// Live values are made of fours and checkpoint values of threes, so a wrong total shows at once
// where it came from: 444 would be the live score, 333 the checkpoint's.
TEST(Rescue, EveryTotalComesFromTheCheckpoint) {
    // Live totals that have run ahead of the last shown result in every
    // field, so each one the writer failed to take back would show.
    record::Contest c;
    c.homeloc = "IO91WM";
    c.pagetotals = "Y";
    c.perpage = 25;
    // Four calls, G1ABC to G4ABC, from index 1 on. The last lies beyond the checkpoint's count of
    // 3 and must be left out.
    for (int n = 1; n <= 4; ++n) c.calltable.set(n, "G" + std::to_string(n) + "ABC");
    c.qsocount = 4;
    c.scoresum = 444;
    c.maxdx = 4444;
    c.pagesum = 44;
    c.pageqsos = 4;
    c.checkpoint = {1, 3, 333, 3333, 33, 3};

    record::Contest back;
    read_datafile(rescue_bytes(c), back);
    EXPECT_EQ(back.qsocount, 3);
    EXPECT_EQ(back.calltable[3], "G3ABC");
    EXPECT_EQ(back.scoresum, 333);
    EXPECT_EQ(back.maxdx, 3333);
    EXPECT_EQ(back.pagesum, 33);
    EXPECT_EQ(back.pageqsos, 3);
    EXPECT_EQ(c.qsocount, 4);  // the contest itself is left as it was
}

TEST(Rescue, NothingToRescueUntilAResultIsShownAndAfterASave) {
    Contesting c;
    c.run(record::Step::homeloc, "IO91WM<CR>G4ABC<CR>");
    EXPECT_FALSE(needs_rescue(c.contest));
    // Goes on with the contact the first run left open, so the locator alone completes it and
    // brings up its result.
    c.run(record::Step::locator, "JO01AA<CR>");
    EXPECT_TRUE(needs_rescue(c.contest));
    // The saving step is entered directly, past the name prompt, so the file name has to be set
    // here.
    c.contest.datafile = "LOG.DAT";
    c.run(record::Step::saving, "<IDLE>");
    EXPECT_FALSE(needs_rescue(c.contest));
}

// A stop signal while the printer question of a contact's results is up:
// that contact's result was never shown, so the rescue holds the contest as
// it stood before it, not the totals the interrupted step had begun to add.
TEST(Rescue, AStopAtThePrinterQuestionRescuesTheLastShownResult) {
    Contesting c;
    c.contest.printeron = 1;
    c.printer.failures = 1;
    c.printer.fail_when = [](std::string_view line) { return line.find("Page Total") != std::string_view::npos; };
    // With two contacts to a page the second one fills it, which prints the Page Total line that
    // the printer is set to fail on.
    c.contest.perpage = 2;
    // Stays 0 if the run ends without the exception, and the check against SIGTERM then fails.
    int signo = 0;
    try {
        c.run(record::Step::homeloc, "IO91WM<CR>G4ABC<CR>JO01AA<CR>yF6XYZ<CR>KN05AA<CR>a<STOP>");
    } catch (const platform::Interrupted& stop) {
        signo = stop.signo;
    }
    ASSERT_EQ(signo, SIGTERM);
    ASSERT_EQ(c.text(25, 1, 34), "Printer problem - Cancel printer? ");
    // The live page sum already holds 3 + 67 = 70, which proves the stop came in the middle of the
    // step; without that the checks below would show nothing.
    ASSERT_EQ(c.contest.pagesum, 70) << "the page total of the second contact was under way";

    record::Contest back;
    read_datafile(rescue_bytes(c.contest), back);
    EXPECT_EQ(back.qsocount, 1);
    EXPECT_EQ(back.calltable[1], "G4ABC");
    // Only the first contact's 3 points and 56 remain, not the 70 of the live page sum.
    EXPECT_EQ(back.scoresum, 3);
    EXPECT_EQ(back.pagesum, 3);
    EXPECT_EQ(back.pageqsos, 1);
    EXPECT_EQ(back.maxdx, 56);
}

// Ctrl-Z ends a data file; typed or pasted into a callsign it never reaches
// the contest, so the saved file and a rescue file load.
TEST(Rescue, ACtrlZInACallsignNeverMakesAFileUnloadable) {
    Contesting c;
    // The literal is split after \x1a because A, B and C are hex digits too and would otherwise be
    // read as part of the escape.
    c.run(record::Step::homeloc, "IO91WM<CR>G4\x1a" "ABC<CR>JO01AA<CR>");
    EXPECT_EQ(c.contest.calltable[1], "G4ABC");
    for (const std::string& bytes : {rescue_bytes(c.contest), datafile_bytes(c.contest)}) {
        record::Contest back;
        read_datafile(bytes, back);
        EXPECT_EQ(back.qsocount, 1);
        EXPECT_EQ(back.calltable[1], "G4ABC");
    }
}

TEST(Rescue, GoesToTheFirstPlaceThatTakesItAndSaysWhere) {
    // The current folder comes first, then the home folder, then the last resort. An empty or null
    // place is left out, not tried as a path.
    EXPECT_EQ(rescue_places("/home/op", "/var/tmp/qrbtally-1000"),
              (std::vector<std::string>{".", "/home/op", "/var/tmp/qrbtally-1000"}));
    EXPECT_EQ(rescue_places("", "/s/qrbtally"), (std::vector<std::string>{".", "/s/qrbtally"}));
    EXPECT_EQ(rescue_places(nullptr, ""), (std::vector<std::string>{"."}));

    Contesting nothing;
    // A contest without a shown result needs no rescue, so even a place that does not exist is no
    // failure and the notice stays empty.
    EXPECT_FALSE(rescue_contest(nothing.contest, {"/nonexistent"}, 0).needed);
    EXPECT_EQ(rescue_notice(nothing.contest, {}), "");

    // The process number in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qrbplaces-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Contesting c;
    c.run(record::Step::homeloc, "IO91WM<CR>G4ABC<CR>JO01AA<CR>");
    // When no place takes the file, needed stays true and the path is empty; the notice tells this
    // case by that pair and counts what is lost.
    const Rescued lost = rescue_contest(c.contest, {"/nonexistent/a", "/nonexistent/b"}, 1798020000);
    EXPECT_TRUE(lost.needed);
    EXPECT_EQ(lost.path, "");
    EXPECT_EQ(rescue_notice(c.contest, lost),
              "qrbtally: could not write a rescue file; 1 contacts since the last save are lost\n");

    const Rescued kept = rescue_contest(c.contest, {"/nonexistent", dir.string()}, 1798020000);
    // A search from position 0 that finds the text at 0 is a test for a prefix: the first place
    // failed, so the file must lie in the second.
    ASSERT_EQ(kept.path.rfind(dir.string() + "/rescue-", 0), 0u) << kept.path;
    const std::string notice = rescue_notice(c.contest, kept);
    EXPECT_NE(notice.find("the contest (1 contacts) was not saved; it is now in " + kept.path), std::string::npos);
    // Longer than the load prompt takes: where to start the program from.
    if (kept.path.size() > 30) {
        EXPECT_NE(notice.find("start qrbtally in " + dir.string() + " to load it as rescue-"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

// Both writes get the same time, so the time alone cannot keep their names apart; the second must
// find another name and leave the first file as it is.
TEST(Rescue, WritesANewFileAndNeverReplacesOne) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qrbrescue-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Contesting c;
    c.run(record::Step::homeloc, "IO91WM<CR>G4ABC<CR>JO01AA<CR>");
    const std::time_t when = 1798020000;
    const std::string first = write_rescue(c.contest, dir.string(), when);
    const std::string second = write_rescue(c.contest, dir.string(), when);
    EXPECT_NE(first, second);
    EXPECT_LE(std::filesystem::path(first).filename().string().size(), 30u);  // fits the load prompt
    // Reading both files after the second write shows that the first one still holds its full
    // content.
    for (const std::string& path : {first, second}) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str(), rescue_bytes(c.contest)) << path;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

}  // namespace qrb::store
