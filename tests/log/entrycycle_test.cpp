// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/entrycycle.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/flowrig.h"
#include "tests/support/golden.h"

namespace qrb::log {

namespace {

// A contest set up as the set-up screens leave it, entered at the home
// locator.
struct Cycle : test::FlowRig {
    // By default page totals are off, the band is 144 and scoring is 0. Tests about pages pass "Y"
    // and a page size, such as 25.
    explicit Cycle(const std::string& pagetotals = "N", int16_t perpage = 0, int16_t band = 144, int16_t scoring = 0) {
        setup(band, pagetotals, perpage);
        contest.scoring = scoring;
    }
    // Scripts start at the home locator step, so they must begin with a locator and <CR> before
    // any contact. Keys such as <CR>, <ESC> and <F2> are written in angle brackets.
    void start(const std::string& script) { run(record::Step::homeloc, script); }
    // The fields are kept as screen text with their padding, so comparing two results checks the
    // column alignment as well as the values.
    struct Result {
        std::string locator, km, points, total, bearing, lat, lon, maxdx;
        bool operator==(const Result&) const = default;
        friend void PrintTo(const Result& r, std::ostream* out) {
            *out << "{" << r.locator << "|" << r.km << "|" << r.points << "|" << r.total << "|" << r.bearing << "|"
                 << r.lat << "|" << r.lon << "|" << r.maxdx << "}";
        }
    };
    // Takes row, column and width for each field. The values must stay in the order in which the
    // members are declared, because the braces fill them by position and all of them are strings:
    // a swap would still compile.
    Result result() const {
        return {text(15, 23, 6), text(15, 37, 5), text(15, 63, 5), text(18, 32, 8),
                text(11, 69, 3), text(11, 35, 8), text(11, 46, 8), text(18, 63, 5)};
    }
};

// One contact's keys: callsign, locator, then Y for the next.
std::string contact(const std::string& call, const std::string& locator) { return call + "<CR>" + locator + "<CR>"; }

TEST(EntryCycle, AfterSetUpShowsHomeCoordinatesAndOffersContactOne) {
    Cycle c;
    c.start("io91wm<CR>");
    EXPECT_EQ(c.contest.homeloc, "IO91WM");
    EXPECT_EQ(c.text(3, 2, 20), "Home Locator: IO91WM");
    // This is the middle of the small square, not its corner. For IO91WM the latitude is 50 + 1 +
    // 12 × 2.5 minutes = 51.5 degrees, and half a step of 1.25 minutes more gives 51.521.
    EXPECT_EQ(c.text(3, 35, 8), " +51.521");
    EXPECT_EQ(c.text(3, 46, 8), "  -0.125");
    EXPECT_EQ(c.text(7, 60, 16), "QSO Number:    1");
    // Asterisks fill the other station's fields until a contact has been worked out.
    EXPECT_EQ(c.text(11, 35, 8), "********");
    EXPECT_EQ(c.text(11, 46, 8), "********");
    EXPECT_EQ(c.text(11, 69, 3), "***");
    EXPECT_EQ(c.text(3, 60, 14), "Band MHz:  144");
    EXPECT_EQ(test::colours(c.screen(), 3, 35, 8), "3/0");
    EXPECT_EQ(c.contest.errcontext, "phdetails");
}

TEST(EntryCycle, ScoresEachContactOnScreen) {
    Cycle c;
    c.start("IO91WM<CR>" + contact("G4ABC", "JO01AA") + "y" + contact("DL1XX", "kn05aa") + "y" +
            contact("G3YYY", "IO91WN"));
    // The three contacts score 3, 67 and 1, which makes the total of 71. The last is 4 km away, so
    // the greatest distance stays at the 1651 km of the second.
    EXPECT_EQ(c.contest.qsocount, 3);
    EXPECT_EQ(c.result(), (Cycle::Result{"IO91WN", "    4", "    1", "      71", "340", " +51.563", "  -0.125",
                                         " 1651"}));
    EXPECT_EQ(test::colours(c.screen(), 15, 37, 5), "0/7");
    EXPECT_EQ(test::colours(c.screen(), 18, 32, 8), "0/3");
    EXPECT_EQ(c.text(23, 2, 20), "Another station? Y/N");
    EXPECT_EQ(test::colours(c.screen(), 23, 19, 3), "23/0");
    EXPECT_TRUE(c.speaker.tones.empty());
}

TEST(EntryCycle, FirstContactShowsTheWorkedExample) {
    Cycle c;
    c.start("IO91WM<CR>" + contact("G4ABC", "JO01AA"));
    EXPECT_EQ(c.result(), (Cycle::Result{"JO01AA", "   56", "    3", "       3", "168", " +51.021", "  +0.042",
                                         "   56"}));
}

TEST(EntryCycle, HomeLocatorRefusals) {
    struct Case {
        const char* keys;
        int beeps;
    } cases[] = {
        {"IO91W<CR>", 1},   // five characters
        {"SO91WM<CR>", 1},  // first letter beyond R
        {"IO9AWM<CR>", 1},  // a letter where a digit belongs
        {"<CR>", 0},        // empty: asked again without a sound
    };
    // A fresh rig for each case keeps the beeps and screen of one refusal from being counted in
    // the next.
    for (const Case& k : cases) {
        Cycle c;
        c.start(k.keys);
        EXPECT_EQ(c.speaker.beeps(), k.beeps) << k.keys;
        EXPECT_EQ(c.contest.errcontext, "") << k.keys;  // the details step was never reached
        // The field is empty again after a refusal: the cursor block, character 254, stands in the
        // first of six places and underscores fill the other five.
        EXPECT_EQ(c.text(3, 16, 6), std::string(1, static_cast<char>(254)) + "_____") << k.keys;
    }
}

TEST(EntryCycle, EscInTheHomeLocatorAsksToQuit) {
    Cycle c;
    // A sum is planted so that the test can see it go back to 0 once quitting is declined and the
    // step starts over.
    c.contest.scoresum = 99;
    c.start("<ESC>n");
    EXPECT_EQ(c.text(25, 1, 21), std::string(21, ' '));
    EXPECT_EQ(c.contest.scoresum, 0);
    EXPECT_FALSE(c.quit);

    Cycle q;
    q.start("<ESC>y");
    EXPECT_TRUE(q.quit);
    EXPECT_EQ(q.text(25, 1, 18), "Quit Qrbtally? Y/N");
}

TEST(EntryCycle, DuplicatesReportTheEarliestContactAndScoreZero) {
    Cycle c;
    std::string keys = "IO91WM<CR>";
    for (int n = 1; n <= 12; ++n) {
        const std::string number = std::to_string(n);
        // Contacts 3, 7 and 12 share one callsign, while the others are made distinct by their
        // number.
        const std::string call = (n == 3 || n == 7 || n == 12) ? "G4DUP" : "G" + number + "AA";
        keys += contact(call, "JO01AA") + (n < 12 ? "y" : "");
    }
    c.start(keys);
    EXPECT_EQ(c.contest.qsocount, 12);
    EXPECT_EQ(c.contest.isdupe, 1);
    // Contact 12 equals both 3 and 7, and the earliest is reported, not the latest.
    EXPECT_EQ(c.contest.dupeof, 3);
    EXPECT_EQ(c.text(7, 35, 20), "Duplicate QSO 3     ");
    EXPECT_EQ(test::colours(c.screen(), 7, 35, 16), "4/0");
    EXPECT_EQ(c.speaker.beeps(), 2);  // contacts 7 and 12
    EXPECT_EQ(c.text(15, 63, 5), "    0");
    EXPECT_EQ(c.contest.scoresum, 30);  // ten contacts of 3 points
}

TEST(EntryCycle, DuplicateStillRaisesMaxDx) {
    Cycle c;
    c.start("IO91WM<CR>" + contact("G4ABC", "JO01AA") + "y" + contact("G4ABC", "KN05AA"));
    // The second contact repeats the callsign from much farther away. It earns no points, so the
    // sum stays at 3, yet the greatest distance rises from 56 to 1651.
    EXPECT_EQ(c.text(18, 63, 5), " 1651");
    EXPECT_EQ(c.text(15, 63, 5), "    0");
    EXPECT_EQ(c.contest.scoresum, 3);
}

TEST(EntryCycle, EscInTheLocatorAbandonsTheContact) {
    Cycle c;
    std::string keys = "IO91WM<CR>";
    for (int n = 1; n <= 4; ++n) keys += contact("G" + std::to_string(n) + "AA", "JO01AA") + "y";
    // Esc at the locator of contact 5 returns to the callsign, where M0NEW takes that number.
    // G4GONE is then entered again as contact 6 and the script stops before its locator.
    keys += "G4GONE<CR><ESC>M0NEW<CR>JO01AA<CR>yG4GONE<CR>";
    c.start(keys);
    // The count already includes contact 6, though its locator is still to come: a contact is
    // counted once its callsign is accepted.
    EXPECT_EQ(c.contest.qsocount, 6);
    EXPECT_EQ(c.contest.calltable[5], "M0NEW");
    EXPECT_EQ(c.contest.isdupe, 0);  // the abandoned callsign was never logged
    EXPECT_EQ(c.text(7, 35, 13), std::string(13, ' '));
}

TEST(EntryCycle, EscInTheCallsignThenNoKeepsTheCount) {
    Cycle c;
    c.start("IO91WM<CR>" + contact("G4ABC", "JO01AA") + "y<ESC>n");
    EXPECT_EQ(c.contest.qsocount, 1);
    // The screen shows the number on offer, which is one more than the count of contacts logged.
    EXPECT_EQ(c.text(7, 72, 4), "   2");
    EXPECT_EQ(c.text(25, 1, 21), std::string(21, ' '));
}

TEST(EntryCycle, RefusedLocatorsBeepAndAskAgain) {
    Cycle c;
    // JO01A is too short and JO01AZ ends in a letter beyond X, so both beep. The empty entry at
    // the end asks again silently, which leaves two beeps.
    c.start("IO91WM<CR>G4ABC<CR>JO01A<CR>JO01AZ<CR><CR>");
    EXPECT_EQ(c.speaker.beeps(), 2);
    EXPECT_EQ(c.contest.qsocount, 1);
    EXPECT_EQ(c.contest.calltable[1], "G4ABC");
}

TEST(EntryCycle, NilScoresNothingAndLeavesMaxDx) {
    Cycle c("Y", 25);
    c.start("IO91WM<CR>" + contact("G4ABC", "KN05AA") + "y" + contact("G4NIL", "nil"));
    EXPECT_EQ(c.result(), (Cycle::Result{"NIL   ", "    0", "    0", "      67", "  0", "  +0.000", "  +0.000",
                                         " 1651"}));
    EXPECT_EQ(c.contest.qsocount, 2);
    // A contact without a locator still takes a line on the page, so it counts towards the page
    // size although it adds no points.
    EXPECT_EQ(c.contest.pageqsos, 2);
}

TEST(EntryCycle, FullPageSoundsTheToneAndStartsAgain) {
    Cycle c("Y", 25);
    std::string keys = "IO91WM<CR>";
    for (int n = 1; n <= 25; ++n) {
        const std::string number = std::to_string(n);
        keys += contact("G" + number + "AA", "JO01AA") + "y";
    }
    // The last "y" is cut off so that the run stops with contact 25 still on screen. Going on to
    // the next callsign would clear the page total line before it could be read.
    c.start(keys.substr(0, keys.size() - 1));
    EXPECT_EQ(c.speaker.tones, (std::vector<test::Tone>{{800, 2}}));
    EXPECT_EQ(c.text(20, 10, 27), " Page total points =     75");
    EXPECT_EQ(test::colours(c.screen(), 20, 10, 21), "3/0");
    EXPECT_EQ(test::colours(c.screen(), 20, 31, 6), "20/0");
    // The page figures go back to 0 once the full page has been shown, while the contest sum keeps
    // all 25 × 3 = 75 points.
    EXPECT_EQ(c.contest.pagesum, 0);
    EXPECT_EQ(c.contest.pageqsos, 0);
    EXPECT_EQ(c.contest.scoresum, 75);

    c.run(record::Step::another, "y");  // the next callsign step clears the line
    EXPECT_EQ(c.text(20, 10, 27), std::string(27, ' '));
}

TEST(EntryCycle, LogMenuKeepsThePageTotalLineInView) {
    Cycle c("Y", 25);
    c.start("IO91WM<CR>" + contact("G4ABC", "JO01AA") + "n");
    EXPECT_EQ(c.text(20, 10, 27), " Page total points =      3");
    EXPECT_EQ(c.text(21, 60, 21), "<1> Save data        ");
}

TEST(EntryCycle, TheContactLimitIs1999) {
    Cycle c;  // page totals off
    std::string keys = "IO91WM<CR>";
    for (int n = 1; n <= 1999; ++n) {
        const std::string number = std::to_string(n);
        // The callsigns all differ and the locator is near enough for one point, so 1999 contacts
        // make exactly 1999 points.
        keys += contact("C" + number, "IO91WN") + "y";
    }
    c.start(keys);
    EXPECT_EQ(c.contest.qsocount, 1999);
    // The 1999th result shows the page total line with the tone, although
    // page totals are off; pagesum then holds every point.
    EXPECT_EQ(c.speaker.tones, (std::vector<test::Tone>{{800, 2}}));
    EXPECT_EQ(c.contest.pagesum, 1999);
    EXPECT_EQ(c.text(7, 72, 4), "2000");

    // The step is run directly, with the count at its limit. The callsign is refused before it
    // reaches the table, and the log menu comes up instead.
    c.run(record::Step::callsign, "C2000<CR>");
    EXPECT_EQ(c.contest.qsocount, 1999);
    EXPECT_EQ(c.text(7, 17, 13), "  Max 1999   ");
    EXPECT_EQ(test::colours(c.screen(), 7, 17, 13), "20/0");
    EXPECT_EQ(c.speaker.beeps(), 1);
    EXPECT_EQ(c.contest.calltable[2000], "");
    EXPECT_EQ(c.text(22, 60, 21), "<2> Continue         ");
}

TEST(EntryCycle, AnotherStationOffersF2OnlyWithADataFile) {
    Cycle c;
    c.start("IO91WM<CR>" + contact("G4ABC", "JO01AA") + "<F2>");
    // Without a data file name the key is neither offered nor obeyed, so nothing is written to the
    // disk.
    EXPECT_EQ(c.text(23, 22, 23), std::string(23, ' '));  // no hint
    EXPECT_TRUE(c.disk.files.empty());

    Cycle d;
    d.contest.datafile = "CONTEST.DAT";
    d.start("IO91WM<CR>" + contact("G4ABC", "JO01AA") + "<IDLE>");
    EXPECT_EQ(d.text(23, 2, 43), "Another station? Y/N      <F2> To save data");
    d.run(record::Step::another, "<F2>");
    EXPECT_EQ(d.disk.files.count("CONTEST.DAT"), 1u);
    EXPECT_EQ(d.text(23, 2, 20), "Another station? Y/N");  // back at the prompt
}

TEST(EntryCycle, ResumedResultsStepCountsTheContactOnce) {
    Cycle c("Y", 2);
    c.contest.printeron = 1;
    c.printer.failures = 1;
    // The fault is tied to the page total text, so the contact line before it has gone through and
    // the results step is interrupted after part of its work.
    c.printer.fail_when = [](std::string_view bytes) { return bytes.find("Page Total") != std::string_view::npos; };
    // The second contact fills the page; its page-total lines fail once,
    // the operator keeps the printer ("n") and the step runs again.
    c.start("IO91WM<CR>" + contact("G4ABC", "JO01AA") + "y" + contact("G4XYZ", "KN05AA") + "<IDLE>n");
    // 3 + 67 = 70. If the step added the second contact again when it resumed, this would be 137.
    EXPECT_EQ(c.contest.scoresum, 70);
    EXPECT_EQ(c.contest.pagesum, 0);
    EXPECT_EQ(c.contest.pageqsos, 0);
    EXPECT_EQ(c.text(18, 32, 8), "      70");
    EXPECT_EQ(c.text(20, 10, 27), " Page total points =     70");
}

}  // namespace

namespace {

TEST(EntryCycle, ContactScreenAfterThreeContacts) {
    Cycle c("Y", 25);
    // The third contact repeats the first callsign from another locator, so the stored picture
    // covers the duplicate display too. With 25 to a page, the page is not yet full.
    c.start("IO91WM<CR>" + contact("G4ABC", "JO01AA") + "y" + contact("DL1XX", "KN05AA") + "y" +
            contact("G4ABC", "FN31PR") + "<IDLE>");
    const std::string diff = test::golden_diff("contact-screen.txt", test::screen_dump(c.screen()));
    EXPECT_EQ(diff, "");
}

}  // namespace

}  // namespace qrb::log
