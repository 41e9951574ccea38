// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/printedlog.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "tests/support/memorydevices.h"

namespace qrb::log {

namespace {

// Checks the text of the printed log down to the column, and how it is sent to a printer that may
// fail. The fixture holds one contest record, which the tests fill and pass to functions that
// return finished lines. The same lines are then compared with what the print functions send to a
// printer held in memory. The line functions are checked first against fixed text, and the
// printing tests rely on them for their expected output.
std::string joined(const std::vector<std::string>& lines) {
    return std::accumulate(lines.begin(), lines.end(), std::string());
}

// The text of columns first to last (counted from 1) of a line.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
    // Both ends are included and counting starts at 1, so columns 2 to 4 are the three characters
    // from offset 1.
    return line.substr(first - 1, last - first + 1);
}

// The test framework builds a new fixture for every test, so changes to the record in one test
// never reach another. The helpers are meant to be called in order: an ordinary contact first,
// then the NIL or duplicate changes on top of it.
class PrintedLog : public testing::Test {
public:
    PrintedLog() {
        c.homeloc = "IO91WM";
        // A float holds 51.0625 exactly, so it is a true tie at the third decimal; the expected
        // lines show it as 51.063.
        c.homelat = 51.0625f;
        c.homelong = -0.125f;
        c.band = 144;
        c.pagetotals = "Y";
    }
    // An ordinary contact, scored and not a duplicate.
    void contact(int16_t number, std::string station) {
        // This sets every field the contact line prints, so a later call also undoes what the NIL
        // and duplicate helpers left behind. The page and contest totals are not touched.
        c.qsocount = number;
        c.station = std::move(station);
        c.otherloc = "JO01AB";
        c.otherlat = 51.0625f;
        c.otherlong = -0.125f;
        c.bearing = 123.5f;  // a tie: shows as the even neighbour 124
        c.distkm = 87.9f;    // cut down to 87
        c.points = 3;
        c.isdupe = 0;
        c.dupeof = 0;
    }
    // What the results step leaves for a contact entered with "NIL".
    void nil() {
        c.otherloc = "NIL   ";
        c.otherlat = c.otherlong = c.bearing = c.distkm = c.points = 0;
    }
    // The distance and bearing keep their values here. The line must therefore choose the
    // duplicate mark by the flag and not by finding those two at zero.
    void dupe(int16_t of) {
        c.isdupe = 1;
        c.dupeof = of;
        c.points = 0;
    }
    record::Contest c;
};

TEST_F(PrintedLog, HeaderBlockHasSixLinesWithTheHomeStationAndBand) {
    const std::vector<std::string> lines = header_lines(c);
    ASSERT_EQ(lines.size(), 6u);
    // Searching backwards from position 0 can match just at the start of the line, which makes
    // this a test for a prefix.
    EXPECT_EQ(lines[0].rfind("      V U V A Z O V I   version 2.2   For IBM PC    ", 0), 0u);
    EXPECT_GT(lines[0].size(), 52u + 2u) << "an author credit follows on the same line";
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), "\r\n");
    EXPECT_EQ(lines[1], "\r\n");
    EXPECT_EQ(lines[2], "Home Locator IO91WM   Latitude  51.063    Longitude   -0.125      Band 144 MHz\r\n");
    EXPECT_EQ(lines[3], "\r\n");
    EXPECT_EQ(lines[4], " QSO  STATION       LOCATOR  LATITUDE  LONGITUDE   BEARING  DIST(KM)  POINTS\r\n");
    EXPECT_EQ(lines[5], "\r\n");
}

TEST_F(PrintedLog, HeaderLineWidthsFollowTheBandNumber) {
    const struct {
        int16_t band;
        std::size_t width;
        const char* ending;
    } cases[] = {{50, 77, "Band 50 MHz"}, {144, 78, "Band 144 MHz"}, {1296, 79, "Band 1296 MHz"}};
    for (const auto& each : cases) {
        c.band = each.band;
        const std::vector<std::string> lines = header_lines(c);
        // The carriage return and line feed are cut off, so the width counts printed characters
        // alone.
        const std::string line3 = lines[2].substr(0, lines[2].size() - 2);
        // The band number is not padded: two, three and four digits give 77, 78 and 79 characters.
        // The title line below keeps its 76 whatever the band.
        EXPECT_EQ(line3.size(), each.width) << each.band;
        EXPECT_EQ(line3.substr(line3.size() - std::string(each.ending).size()), each.ending) << each.band;
        EXPECT_EQ(lines[4].size(), 76u + 2u);
    }
}

TEST_F(PrintedLog, ColumnTitlesStandWhereTheContactItemsAre) {
    const std::string titles = header_lines(c)[4];
    const struct {
        const char* title;
        std::size_t first, last;
    } cases[] = {{"QSO", 2, 4},       {"STATION", 7, 13},   {"LOCATOR", 21, 27},  {"LATITUDE", 30, 37},
                 {"LONGITUDE", 40, 48}, {"BEARING", 52, 58}, {"DIST(KM)", 61, 68}, {"POINTS", 71, 76}};
    for (const auto& each : cases) EXPECT_EQ(columns(titles, each.first, each.last), each.title);
}

TEST_F(PrintedLog, ContactLineVariants) {
    struct Case {
        const char* what;
        // A lambda without captures turns into a plain function pointer, so the fixture has to be
        // handed to it as an argument.
        void (*setup)(PrintedLog&);
        const char* bytes;
    };
    // Each expected line is 75 characters; the columns are marked by the
    // pieces: number, callsign tabbed to 21, locator, latitude, longitude,
    // then bearing/distance or the duplicate mark, then points.
    const Case cases[] = {
        {"ordinary", [](PrintedLog& t) { t.contact(12, "G4ABC"); },
         "  12  G4ABC         JO01AB    51.063     -0.125     124        87         3\r\n"},
        {"13-character callsign", [](PrintedLog& t) { t.contact(1, "GB100ABCDEF/P"); },
         "   1  GB100ABCDEF/P JO01AB    51.063     -0.125     124        87         3\r\n"},
        {"1-character callsign", [](PrintedLog& t) { t.contact(1999, "X"); },
         "1999  X             JO01AB    51.063     -0.125     124        87         3\r\n"},
        {"NIL",
         [](PrintedLog& t) {
             t.contact(7, "PA0XYZ");
             t.nil();
         },
         "   7  PA0XYZ        NIL        0.000      0.000       0         0         0\r\n"},
        {"duplicate",
         [](PrintedLog& t) {
             t.contact(12, "G4ABC");
             t.dupe(3);
         },
         "  12  G4ABC         JO01AB    51.063     -0.125       DUPE QSO    3       0\r\n"},
        {"duplicate entered with NIL",
         [](PrintedLog& t) {
             t.contact(44, "G4ABC");
             // The NIL values are set before the duplicate mark. The line then shows the NIL
             // locator and zero coordinates, but the mark in place of bearing and distance.
             t.nil();
             t.dupe(1);
         },
         "  44  G4ABC         NIL        0.000      0.000       DUPE QSO    1       0\r\n"},
        {"code page 437 bytes pass unchanged", [](PrintedLog& t) { t.contact(5, "\x8E\x99" "1A"); },
         "   5  \x8E\x99" "1A          JO01AB    51.063     -0.125     124        87         3\r\n"},
    };
    for (const Case& each : cases) {
        // Starting from an empty record drops the values of the case before, such as a duplicate
        // flag. It also drops the fixture's home station and band, which the contact line does not
        // need.
        c = record::Contest{};
        each.setup(*this);
        const std::string line = contact_line(c);
        EXPECT_EQ(line, each.bytes) << each.what;
        // 75 characters and the two that end the line. A callsign of 1 to 13 characters is padded
        // to the same width, so the length does not depend on it.
        EXPECT_EQ(line.size(), 75u + 2u) << each.what;
    }
}

TEST_F(PrintedLog, ContactItemsStandUnderTheirTitles) {
    contact(12, "G4ABC");
    const std::string line = contact_line(c);
    EXPECT_EQ(columns(line, 21, 26), "JO01AB");
    EXPECT_EQ(columns(line, 30, 36), " 51.063");
    EXPECT_EQ(columns(line, 40, 47), "  -0.125");
    EXPECT_EQ(columns(line, 53, 55), "124");
    EXPECT_EQ(columns(line, 61, 65), "   87");
    EXPECT_EQ(columns(line, 71, 75), "    3");
    dupe(3);
    // The mark takes over the space of both bearing and distance, up to the last column before the
    // points.
    EXPECT_EQ(columns(contact_line(c), 53, 70), "  DUPE QSO    3   ");
}

TEST_F(PrintedLog, CallsignTooLongForItsColumnStillGetsOneBlank) {
    // The field editor never gives more than 13 characters, but a loaded file
    // can hold a longer callsign: the line grows, the locator still follows a
    // blank, and everything after keeps its order.
    for (const std::string station : {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
        contact(2, station);
        const std::string line = contact_line(c);
        // Six characters come before the callsign: four for the number and two blanks. One blank
        // and the six of the locator follow it.
        EXPECT_EQ(line.substr(0, 6 + station.size() + 1 + 6), "   2  " + station + " JO01AB") << station;
        // The line grows by the characters beyond 13, so a callsign of 14 gives 78 bytes in all
        // and one of 26 gives 90.
        EXPECT_EQ(line.size(), 75u + 2u + station.size() - 13u) << station;
        EXPECT_EQ(line.substr(line.size() - 7), "    3\r\n") << station;
    }
}

TEST_F(PrintedLog, PageTotalLinesEndWithAFormFeedLine) {
    c.pagesum = 47;
    EXPECT_EQ(page_total_lines(c), (std::vector<std::string>{"\r\n", " Page Total = 47 \r\n", "\f\r\n"}));
}

TEST_F(PrintedLog, TotalScoreBlock) {
    c.qsocount = 30;
    c.maxdx = 412;
    c.scoresum = 1234;
    const std::string totals = " No. of QSOs = 30      Max DX = 412 kms  Total Score = 1234 points\r\n";
    const struct {
        const char* what;
        float pagesum;
        const char* pagetotals;
        // The page total needs both a sum other than zero and page totals set to "Y". When either
        // is missing, its line and one blank line are left out together, which takes the block
        // from five lines to four.
        std::vector<std::string> lines;
    } cases[] = {
        {"unfinished page", 17, "Y", {"\r\n", " Page Total = 17 \r\n", "\r\n", totals, "\r\n"}},
        {"right after a full page", 0, "Y", {"\r\n", "\r\n", totals, "\r\n"}},
        {"page totals off", 17, "N", {"\r\n", "\r\n", totals, "\r\n"}},
    };
    for (const auto& each : cases) {
        c.pagesum = each.pagesum;
        c.pagetotals = each.pagetotals;
        EXPECT_EQ(total_score_lines(c), each.lines) << each.what;
    }
}

TEST_F(PrintedLog, EachOutputIsSentOneLineAtATime) {
    contact(1, "G4ABC");
    c.pagesum = 3;
    c.qsocount = 30;
    test::MemoryPrinter printer;
    print_header(c, printer);
    print_contact(c, printer);
    print_page_total(c, printer);
    print_total_score(c, printer);
    // The contact line is one call, and the final block has five lines because page totals are on
    // and the page sum is 3. Joining several lines into one call would print the same text but
    // fail here.
    EXPECT_EQ(printer.calls, 6 + 1 + 3 + 5);
    EXPECT_EQ(printer.output,
              joined(header_lines(c)) + contact_line(c) + joined(page_total_lines(c)) + joined(total_score_lines(c)));
}

TEST_F(PrintedLog, AFaultPartWayLeavesTheEarlierLinesSent) {
    const struct {
        const char* what;
        void (*print)(const record::Contest&, platform::Printer&);
        std::vector<std::string> (*lines)(const record::Contest&);
        int sent_before;
    } cases[] = {
        {"header", print_header, header_lines, 2},
        {"page total", print_page_total, page_total_lines, 2},
        {"total score", print_total_score, total_score_lines, 3},
    };
    // A sum other than zero brings the page total line into the final block, so the fault at its
    // fourth line falls after that line has been sent.
    c.pagesum = 5;
    for (const auto& each : cases) {
        test::MemoryPrinter printer;
        // Calls are counted from 0, so the value 2 lets calls 0 and 1 through and fails the third.
        printer.fail_at = each.sent_before;
        // The printer fails just once, which lets the second attempt below run to its end on the
        // same printer.
        printer.failures = 1;
        EXPECT_THROW(each.print(c, printer), platform::PrinterFault) << each.what;
        const std::vector<std::string> lines = each.lines(c);
        const std::string sent = joined({lines.begin(), lines.begin() + each.sent_before});
        EXPECT_EQ(printer.output, sent) << each.what;
        // Printed again after the fault, the whole block follows what the
        // failed attempt had sent.
        each.print(c, printer);
        // Printing does not remember how far it got. After a fault at the third header line, the
        // paper holds two lines and then all six again.
        EXPECT_EQ(printer.output, sent + joined(lines)) << each.what;
    }
}

TEST_F(PrintedLog, AFailedContactLineSendsNothing) {
    contact(3, "G4ABC");
    test::MemoryPrinter printer;
    printer.fail_at = 0;
    printer.failures = 1;
    EXPECT_THROW(print_contact(c, printer), platform::PrinterFault);
    // The whole contact goes out in a single call, so a failure cannot leave part of a line
    // behind.
    EXPECT_EQ(printer.output, "");
}

}  // namespace

}  // namespace qrb::log
