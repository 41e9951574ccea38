// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/check.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "crosscheck/batches.h"
#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "tests/support/checkrows.h"
#include "tests/support/commandrun.h"
#include "tests/support/contestgen.h"
#include "tests/support/roundrobin.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tsvrows.h"

namespace qrb::cli {

namespace {

// A run of check, its last line on standard error (what was checked) taken
// apart from the messages before it.
struct CheckRun : test::CommandRun {
    // The closing line with its newline, or "" when the run ended without one.
    std::string closing;
};

// Runs the command and moves its closing line out of err, so that the tests can compare the
// messages alone. A run that stops early has no such line and keeps err whole.
CheckRun check(std::vector<std::string> words, const std::string& input = "") {
    CheckRun run;
    // Only the base part is assigned; closing stays empty until a closing line is found.
    static_cast<test::CommandRun&>(run) = test::run_command(check_command, std::move(words), input);
    // The search starts two characters from the end to step over the final newline. For "a\nb\n",
    // of size 4, it starts at index 2 and finds the newline at 1, so the last line starts at 2.
    // With a single line nothing is found and the start is 0.
    const std::size_t last = run.err.rfind('\n', run.err.size() >= 2 ? run.err.size() - 2 : 0);
    const std::size_t start = last == std::string::npos || run.err.size() < 2 ? 0 : last + 1;
    // Both tests are needed: 16 is the length of the prefix, which other messages carry too.
    // "qrbtally check: nothing to check" has the prefix but not " checked", and so stays among the
    // messages.
    if (run.err.compare(start, 16, "qrbtally check: ") == 0 && run.err.find(" checked", start) != std::string::npos) {
        run.closing = run.err.substr(start);
        run.err.erase(start);
    }
    return run;
}

std::string fixtures() { return std::string(QRB_TEST_DATA) + "/check"; }

using test::Row;
using test::rows;

// A confirmed QSO names the other log's record of it; that record names
// this one back and is confirmed, or lost by its own fault: never
// not-in-log, unique or a time mismatch.
void expect_symmetry(const std::vector<Row>& all) {
    std::map<std::string, const Row*> by_line;
    for (const Row& row : all) by_line[row.at("band") + " " + row.at("log") + " line " + row.at("line")] = &row;
    int confirmed = 0;
    for (const Row& row : all) {
        if (row.at("status") != "confirmed") continue;
        ++confirmed;
        const std::string& note = row.at("note");
        const std::size_t colon = note.find(':');
        ASSERT_EQ(note.substr(0, 3), "by ") << note;
        ASSERT_NE(colon, std::string::npos) << note;
        const auto other = by_line.find(row.at("band") + " " + note.substr(3, colon - 3));
        ASSERT_NE(other, by_line.end()) << note;
        const Row& theirs = *other->second;
        // A partner whose clock its profile found off loses as time-mismatch.
        const bool clock_off = note.find("'s clock is off") != std::string::npos;
        // The statuses allowed for the partner are those given after the two records were matched,
        // where something was copied wrongly or logged twice. A status that denies the match would
        // contradict the confirmed row.
        EXPECT_TRUE(std::set<std::string>({"confirmed", "busted-call", "wrong-locator", "wrong-serial", "wrong-report",
                                           "dupe"})
                        .contains(theirs.at("status")) ||
                    (clock_off && theirs.at("status") == "time-mismatch"))
            << row.at("log") << " line " << row.at("line") << ": partner " << note << " is " << theirs.at("status");
        if (theirs.at("status") != "dupe") {
            EXPECT_NE(theirs.at("note").find(row.at("log") + " line " + row.at("line") + ":"), std::string::npos)
                << theirs.at("note");
        }
    }
    // Without a confirmed row the loop would have compared nothing and the helper would pass on
    // any output.
    EXPECT_GT(confirmed, 0);
}

TEST(CheckCommand, HandMadeLogsGetTheStatusesOfTheTable) {
    // Taking the result as a CommandRun drops the closing line, which check has already cut from
    // err. What is left can therefore be compared as a whole.
    const test::CommandRun run = check({fixtures()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Without a rules file the period is the TDate the logs give, said once.
    EXPECT_EQ(run.err,
              "qrbtally check: the contest period is taken from the logs' TDate=: 2026-05-02 to 2026-05-03, whole UTC "
              "days, as 8 of the 8 logs give it; a rules file's [period] gives the contest's own hours\n");
    // One expected row, all in text as the table prints it. The rows stand in the order of the
    // output: by log, then band, then line, so a new fixture record has to be entered at its own
    // place.
    struct Expected {
        const char* log;
        const char* band;
        const char* line;
        const char* call;
        const char* status;
        const char* points;
        const char* note;
    };
    // Points by the iaru rule: whole km between the centres plus 1.
    const Expected expected[] = {
        {"DL1CCC", "144", "10", "G4BBB", "confirmed", "420", "by G4BBB line 11: 260502 1500, DL1CCC, sent 59 002, JO01AA"},
        {"F6DDD", "144", "10", "G4AAA", "confirmed", "420", "by G4AAA line 12: 260502 1430, F6DDE, sent 59 003, IO91WM"},
        {"G4AAA", "144", "10", "G4BBB", "confirmed", "57", "by G4BBB line 10: 260502 1411, G4AAA, sent 59 001, JO01AA"},
        {"G4AAA", "144", "11", "DL1CCC", "not-in-log", "0", "DL1CCC's log holds no QSO with G4AAA"},
        {"G4AAA", "144", "12", "F6DDE", "busted-call", "0",
         "the call is F6DDD: F6DDD line 10: 260502 1431, G4AAA, sent 59 004, JN18AA"},
        {"G4AAA", "144", "13", "PA3EEE", "wrong-locator", "0",
         "the locator is JO22AB: PA3EEE line 10: 260502 1440, G4AAA, sent 59 002, JO22AB"},
        {"G4AAA", "144", "14", "ON4FFF", "unique", "338", ""},
        {"G4AAA", "144", "15", "G4BBB", "dupe", "0", "repeats line 10"},
        // /P makes no other station under the iaru rule.
        {"G4AAA", "144", "16", "SM5HHH/P", "confirmed", "1315",
         "by SM5HHH line 10: 260502 1510, G4AAA, sent 59 003, JO89AA"},
        // The partner logged it after midnight.
        {"G4AAA", "144", "17", "OZ1GGG", "confirmed", "780", "by OZ1GGG line 11: 260503 0004, G4AAA, sent 59 003, JO55AA"},
        {"G4AAA", "144", "18", "ERROR", "error", "0", "the logger marked this record bad"},
        {"G4AAA", "432", "29", "G4BBB", "unique", "57", ""},  // G4BBB sent no 432 MHz log
        {"G4BBB", "144", "10", "G4AAA", "wrong-serial", "0",
         "serial 002 logged, 001 sent: G4AAA line 10: 260502 1410, G4BBB, sent 59 001, IO91WM"},
        {"G4BBB", "144", "11", "DL1CCC", "confirmed", "420", "by DL1CCC line 10: 260502 1502, G4BBB, sent 59 011, JO31AA"},
        {"G4BBB", "144", "12", "OZ1GGG", "time-mismatch", "0",
         "25 minutes from OZ1GGG line 10: 260502 1600, G4BBB, sent 59 005, JO55AA"},
        {"G4BBB", "144", "13", "ON4FFF", "unique", "304", ""},
        {"OZ1GGG", "144", "10", "G4BBB", "time-mismatch", "0",
         "25 minutes from G4BBB line 12: 260502 1625, OZ1GGG, sent 59 003, JO01AA"},
        {"OZ1GGG", "144", "11", "G4AAA", "confirmed", "780", "by G4AAA line 17: 260502 2358, OZ1GGG, sent 59 008, IO91WM"},
        {"PA3EEE", "144", "10", "G4AAA", "confirmed", "293", "by G4AAA line 13: 260502 1440, PA3EEE, sent 59 004, IO91WM"},
        {"SM5HHH", "144", "10", "G4AAA", "confirmed", "1315",
         "by G4AAA line 16: 260502 1510, SM5HHH/P, sent 59 007, IO91WM"},
    };
    const std::vector<Row> all = rows(run.out);
    // The loop below indexes expected by the row number, so a differing count has to stop the test
    // here.
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t n = 0; n < all.size(); ++n) {
        const Expected& e = expected[n];
        const Row& row = all[n];
        EXPECT_EQ(row.at("log"), e.log) << n;
        EXPECT_EQ(row.at("band"), e.band) << n;
        EXPECT_EQ(row.at("line"), e.line) << n;
        EXPECT_EQ(row.at("call"), e.call) << n;
        EXPECT_EQ(row.at("status"), e.status) << e.log << " line " << e.line;
        EXPECT_EQ(row.at("points"), e.points) << e.log << " line " << e.line;
        EXPECT_EQ(row.at("note"), e.note) << e.log << " line " << e.line;
    }
    // The columns that the table above leaves out are sampled: the file a row came from, its time,
    // and the points the log claimed.
    EXPECT_EQ(all[0].at("file"), fixtures() + "/dl1ccc.edi");
    EXPECT_EQ(all[2].at("time"), "260502 1410");
    EXPECT_EQ(all[2].at("claimed"), "57");
    expect_symmetry(all);
}

// The same logs are given once as a folder and once file by file in reverse. The rows then come in
// another order, SM5HHH's first as its file is the first word, but each record has to keep its
// status.
TEST(CheckCommand, TheStatusesDoNotHangOnTheOrderOfTheLogs) {
    const std::vector<Row> together = rows(check({fixtures()}).out);
    std::vector<std::string> reversed;
    for (const char* name : {"sm5hhh", "pa3eee", "oz1ggg", "g4bbb", "g4aaa", "f6ddd", "dl1ccc"})
        reversed.push_back(fixtures() + "/" + name + ".edi");
    const std::vector<Row> apart = rows(check(reversed).out);
    ASSERT_EQ(apart.size(), together.size());
    std::map<std::string, std::string> statuses;
    // Log, band and line name a record in both runs, since the files are the same. A record
    // missing from the first run would read as "" here and fail the comparison.
    for (const Row& row : together) statuses[row.at("log") + row.at("band") + ":" + row.at("line")] = row.at("status");
    for (const Row& row : apart)
        EXPECT_EQ(row.at("status"), statuses[row.at("log") + row.at("band") + ":" + row.at("line")]);
    EXPECT_EQ(apart.front().at("log"), "SM5HHH");
}

// The checked score adds up the points of the rows: G4AAA on 144 MHz has 57 + 338 + 1315 + 780 =
// 2490, with the unique QSO counted in and the lost ones at 0. Two logs tie at 420 and share rank
// 5, so the next rank is 7.
TEST(CheckCommand, TheSummaryRanksTheLogsByCheckedScore) {
    const test::CommandRun run = check({"--summary", fixtures()});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<Row> all = rows(run.out);
    std::vector<std::string> order;
    order.reserve(all.size());
    for (const Row& row : all)
        order.push_back(row.at("rank") + " " + row.at("band") + " " + row.at("log") + " " + row.at("checked"));
    // Within a band the higher score first, ties by call.
    // DL1CCC and F6DDD tie: one rank, the call's order between them.
    EXPECT_EQ(order, (std::vector<std::string>{"1 144 G4AAA 2490", "2 144 SM5HHH 1315", "3 144 OZ1GGG 780",
                                               "4 144 G4BBB 724", "5 144 DL1CCC 420", "5 144 F6DDD 420",
                                               "7 144 PA3EEE 293", "1 432 G4AAA 57"}));
    const Row& g4aaa = all[0];
    // The status counts add up to the nine QSOs of G4AAA's 144 MHz log, and statuses that do not
    // occur are written as 0. The best distance is 1314 km where the row has 1315 points, as the
    // iaru rule adds 1.
    const Row counts = {{"qsos", "9"},          {"confirmed", "3"},    {"not-in-log", "1"},    {"busted-call", "1"},
                        {"wrong-locator", "1"}, {"unique", "1"},       {"dupe", "1"},          {"error", "1"},
                        {"wrong-serial", "0"},  {"wrong-report", "0"}, {"time-mismatch", "0"}, {"out-of-period", "0"},
                        {"outside-hours", "0"}, {"claimed", "900"},    {"odx", "SM5HHH/P"},    {"odxkm", "1314"},
                        {"locator", "IO91WM"}};
    const Row& g4bbb = all[3];
    for (const auto& [column, value] : Row{{"wrong-serial", "1"}, {"time-mismatch", "1"}, {"unique", "1"}})
        EXPECT_EQ(g4bbb.at(column), value) << column;
    for (const auto& [column, value] : counts) EXPECT_EQ(g4aaa.at(column), value) << column;
}

// Compares the command with a generated contest in which each record carries the status it should
// get. The seed is fixed, so a failure can be repeated.
TEST(CheckCommand, ALargeContestInADirectory) {
    test::contest_gen::Generator generator(2026);
    const std::vector<test::contest_gen::Station> stations = generator.contest(160, 130, 40);
    const test::TempFolder folder("qrbcheck");
    const std::filesystem::path& dir = folder.path();
    std::map<std::string, const test::contest_gen::Record*> expected;
    std::size_t records = 0;
    for (const test::contest_gen::Station& s : stations) {
        // A call such as G4AAA/P would name a subfolder, so the slash is replaced in the file
        // name. The call inside the log keeps it.
        std::string name = s.call;
        for (char& c : name)
            if (c == '/') c = '_';
        // Loggers name their files in either case.
        std::ofstream(dir / (name + (records % 2 ? ".EDI" : ".edi")), std::ios::binary) << test::contest_gen::edi(s);
        for (std::size_t n = 0; n < s.records.size(); ++n)
            expected[s.call + ":" + std::to_string(7 + n)] = &s.records[n];
        records += s.records.size();
    }
    // Every file is read whatever its name; one that holds no log is named.
    std::ofstream(dir / "notes.txt") << "not a log\n";

    // One file that holds no log is enough for status 1, although the other files are checked as
    // usual.
    const test::CommandRun run = check({dir.string()});
    EXPECT_EQ(run.status, 1);
    // The file of no log is named; every other word is a log's profile, said
    // at the line its log starts.
    const std::string skipped =
        (dir / "notes.txt").string() + ": holds no log of a known format (EDI, ADIF or Cabrillo); skipped\n";
    EXPECT_EQ(run.err.substr(0, skipped.size()), skipped) << run.err;
    // The position is held to the length of err because substr throws when it starts past the end.
    // If the message above were missing, this would leave a failed expectation rather than an
    // exception.
    std::istringstream said(run.err.substr(std::min(skipped.size(), run.err.size())));
    for (std::string line; std::getline(said, line);)
        EXPECT_TRUE(line.find(".edi:1: ") != std::string::npos || line.find(".EDI:1: ") != std::string::npos) << line;
    const std::vector<Row> all = rows(run.out);
    ASSERT_EQ(all.size(), records);
    std::set<std::string> logs;
    for (const Row& row : all) {
        logs.insert(row.at("log"));
        // An unknown key makes operator[] add a null pointer, which the ASSERT below catches
        // before it is followed.
        const test::contest_gen::Record* record = expected[row.at("log") + ":" + row.at("line")];
        ASSERT_NE(record, nullptr) << row.at("log") << " line " << row.at("line");
        EXPECT_EQ(row.at("call"), record->call);
        EXPECT_EQ(row.at("status"), record->expected) << row.at("log") << " line " << row.at("line");
    }
    EXPECT_EQ(logs.size(), 130u);
    expect_symmetry(all);

    // Ranking runs within a band and category. Comparing neighbours over the whole list fits this
    // contest because its logs are ranked as one list.
    const std::vector<Row> summary = rows(check({"--summary", dir.string()}).out);
    ASSERT_EQ(summary.size(), 130u);
    for (std::size_t n = 1; n < summary.size(); ++n)
        EXPECT_GE(std::stol(summary[n - 1].at("checked")), std::stol(summary[n].at("checked")));
}

std::string log(const std::string& call, const std::string& band, const std::vector<std::string>& records,
                const std::string& locator = "IO91WM") {
    std::string text = "[REG1TEST;1]\nPCall=" + call + "\nPWWLo=" + locator + "\nPBand=" + band + "\n[QSORecords]\n";
    for (const std::string& r : records) text += r + "\n";
    return text + "[END;]\n";
}

// Every run that checks ends with one line: the logs and QSOs checked, the
// count of each status that occurs, the problems and advisory notes said,
// and for --report the site's index. Advisory notes alone leave status 0:
// the fixtures' period taken from their TDate= is one.
TEST(CheckCommand, EveryRunEndsWithWhatWasChecked) {
    // The counts in the closing line add up to its 20 QSOs: 9 + 1 + 1 + 1 + 3 + 1 + 1 + 1 + 2.
    const CheckRun clean = check({fixtures()});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.closing,
              "qrbtally check: 8 logs, 20 QSOs checked: 9 confirmed, 1 not-in-log, 1 busted-call, 1 wrong-locator, 3 "
              "unique, 1 dupe, 1 error, 1 wrong-serial, 2 time-mismatch; 0 problems and 1 note said\n");

    const std::string good = "260502;1400;G4BBB;1;59;001;59;001;;JO01AA;57;;;;";
    // The second record has the impossible time 2460. It is reported as a problem, which gives
    // status 1, but it is still checked and counts as a dupe of the first.
    const CheckRun flagged = check({"-"}, log("G4AAA", "144", {good, "260502;2460;G4BBB;1;59;1;59;1;;JO01AA;;;;;"}));
    EXPECT_EQ(flagged.status, 1);
    EXPECT_EQ(flagged.closing, "qrbtally check: 1 log, 2 QSOs checked: 1 unique, 1 dupe; 1 problem and 0 notes said\n");

    // The band's multiplier not agreed among the headers: a note, status 0.
    std::string logs = log("G4AAA", "144", {good});
    // Only the first log gets the header, put in before its records. It then claims a multiplier
    // of 2 while the second log gives none, which is the disagreement the note speaks of.
    logs.insert(logs.find("[QSORecords]"), "CQSOs=1;2\n");
    logs += log("G4BBB", "144", {"260502;1400;G4AAA;1;59;001;59;001;;IO91WM;;;;;"}, "JO01AA");
    const CheckRun advised = check({"-"}, logs);
    EXPECT_EQ(advised.status, 0) << advised.err;
    EXPECT_NE(advised.err.find("do not agree on the band's multiplier"), std::string::npos) << advised.err;
    EXPECT_EQ(advised.closing, "qrbtally check: 2 logs, 2 QSOs checked: 2 confirmed; 0 problems and 1 note said\n");

    const test::TempFolder folder("qrbcheck");
    const std::string site = (folder.path() / "site").string();
    // With --report the results go to the site's folder and standard output stays empty. The
    // closing line ends with the path of the index page.
    const CheckRun report = check({"--report", site, fixtures()});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, "");
    EXPECT_EQ(report.closing.substr(report.closing.find(';')), "; 0 problems and 1 note said; the results site: " +
                                                                    site + "/index.html\n");
    EXPECT_TRUE(std::filesystem::exists(site + "/index.html"));
    // Where standard error is no terminal, no progress is drawn on it.
    for (const CheckRun* run : {&clean, &flagged, &advised, &report})
        EXPECT_EQ(run->err.find('\r'), std::string::npos);
}

// The status tells how far a run got: 0 when the logs were checked, with advisory notes at most, 1
// when something was wrong but QSOs were still checked, and 2 when nothing could be checked or the
// command line was refused.
TEST(CheckCommand, WhatCannotBeUsedIsSaidAndTheRestChecked) {
    const std::string good = "260502;1400;G4BBB;1;59;001;59;001;;JO01AA;57;;;;";
    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::string input;
        int status;
        const char* said;  // on standard error
        std::size_t rows;
    };
    const Case cases[] = {
        {"a clean log", {"-"}, log("G4AAA", "144 MHz", {good}), 0, "", 1},
        {"a file not there", {"-", "/nonexistent/x.edi"}, log("G4AAA", "144 MHz", {good}), 1,
         "/nonexistent/x.edi: cannot be opened: No such file or directory\n", 1},
        {"no PCall", {"-"}, "[REG1TEST;1]\nPBand=144\n[QSORecords]\n" + good + "\n", 2,
         "<stdin>:1: no PCall=: whose log this is cannot be told; left out\nqrbtally check: nothing to check\n", 0},
        {"no band", {"-"}, "[REG1TEST;1]\nPCall=G4AAA\n[QSORecords]\n" + good + "\n", 2,
         "<stdin>:1: no PBand=: the band of this log cannot be told; left out\n", 0},
        {"an unknown band", {"-"}, log("G4AAA", "9 MHz", {good}), 2, "<stdin>:1: PBand=9 MHz names no band", 0},
        {"a microwave band by rsgb", {"--rule", "rsgb", "-"}, log("G4AAA", "10 GHz", {good}), 2,
         "<stdin>:1: PBand=10 GHz is above 1296 MHz", 0},
        {"a microwave band by iaru", {"-"}, log("G4AAA", "10 GHz", {good}), 0, "", 1},
        {"two logs of one call and band", {"-"}, log("G4AAA", "144", {good}) + log("g4aaa", "2m", {good}), 0,
         "<stdin>:1: a second log of g4aaa on 144 MHz: the one at <stdin>:8 is checked (it comes later in the same "
         "input) and this one left out\n",
         1},
        {"a record with a bad time", {"-"}, log("G4AAA", "144", {"260502;2460;G4BBB;1;59;1;59;1;;JO01AA;;;;;"}), 1,
         "<stdin>:6: date and time '260502;2460' are not YYMMDD;HHMM or YYYYMMDD;HHMM\n", 1},
        {"a bad home locator", {"-"}, log("G4AAA", "144", {good}, "IO91"), 1,
         "<stdin>:3: PWWLo=IO91 is not a six-character locator: this log's QSOs score 0\n", 1},
        {"escape bytes", {"-"}, log("G4\x1b[2J", "144", {good}, "IO91\x1b"), 1, "PWWLo=IO91\\x1B is not", 1},
        {"not a text file", {"-"}, std::string("[REG1TEST;1]\nPCall=G4AAA") + '\0' + "\n", 2,
         "<stdin>: not a text file: ", 0},
        {"no log in the file", {"-"}, "hello\n", 2, "<stdin>: holds no log of a known format", 0},
        {"a directory without files", {"/proc/sys"}, "", 2, "/proc/sys: holds no file\n", 0},
        {"no logs given", {}, "", 2, "qrbtally check: give the logs to check", 0},
        {"a window too wide", {"--window", "1441", "-"}, "", 2, "--window takes a number of minutes", 0},
        {"a window not a number", {"--window=10m", "-"}, "", 2, "--window takes a number of minutes", 0},
        {"an unknown rule", {"--rule", "dxcc", "-"}, "", 2, "--rule takes rsgb, km or iaru, not 'dxcc'", 0},
        {"an unknown option", {"--band", "144", "-"}, "", 2, "unknown option '--band'", 0},
    };
    for (const Case& c : cases) {
        const test::CommandRun run = check(c.words, c.input);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        // An empty text means that no message at all is expected, and not merely that any message
        // will do. The closing line does not count, as check has taken it out of err.
        if (*c.said == 0)
            EXPECT_EQ(run.err, "") << c.what;
        else
            EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(rows(run.out).size(), c.rows) << c.what;
        // Input bytes are shown on a terminal through the rows and messages, so a raw escape byte
        // must not get into either; the message has it as the text \x1B. The test runs on every
        // case, since it costs nothing.
        for (const std::string& text : {run.out, run.err})
            EXPECT_EQ(text.find('\x1b'), std::string::npos) << c.what;
    }
}

// When a station has sent two logs for one band, the file's time of writing decides, and between
// equal times the file name. The names are chosen against the times: a.edi comes first by name but
// was written last.
TEST(CheckCommand, OfTwoSubmissionsTheOneWrittenLastIsChecked) {
    const test::TempFolder folder("qrbcheck");
    const std::filesystem::path& dir = folder.path();
    // Sets the file's time the given number of hours back, so that the order does not depend on
    // how fast the test writes its files.
    const auto write = [&](const std::string& name, const std::string& text, int age) {
        std::ofstream(dir / name, std::ios::binary) << text;
        std::filesystem::last_write_time(dir / name,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(age));
    };
    // The first by name was written last; its QSO is the one G4BBB holds.
    write("a.edi", log("G4AAA", "144", {"260502;1400;G4BBB;1;59;001;59;001;;JO01AA;;;;;"}), 1);
    // G4AAA/P counts as the same station as G4AAA here. Its QSO is at 1700, while G4BBB logged
    // 1401, so a confirmed QSO shows that a.edi was the one checked.
    write("b.edi", log("G4AAA/P", "144", {"260502;1700;G4BBB;1;59;001;59;001;;JO01AA;;;;;"}), 5);
    // A log that writes its dates with four-digit years.
    write("c.edi", log("G4BBB", "144", {"20260502;1401;G4AAA;1;59;001;59;001;;IO91WM;;;;;"}, "JO01AA"), 5);
    // Two of one call written at the same time: the later name.
    write("d.edi", log("G4CCC", "432", {"260502;1400;G4AAA;1;59;001;59;001;;IO91WM;;;;;"}), 3);
    write("e.edi", log("G4CCC", "432", {"260502;1500;G4AAA;1;59;001;59;001;;IO91WM;;;;;"}), 3);
    // The two calls of write read the clock at slightly different moments. Copying the time makes
    // them exactly equal, so the name has to decide.
    std::filesystem::last_write_time(dir / "d.edi", std::filesystem::last_write_time(dir / "e.edi"));

    const CheckRun run = check({dir.string()});
    EXPECT_EQ(run.status, 0) << "an older submission set aside is an advisory note";
    // Two of the five logs are set aside, each with a note. Neither is a problem, so the status
    // stays 0.
    EXPECT_EQ(run.closing, "qrbtally check: 3 logs, 3 QSOs checked: 2 confirmed, 1 unique; 0 problems and 2 notes said\n");
    const std::string d = dir.string();
    EXPECT_EQ(run.err, d + "/b.edi:1: a second log of G4AAA on 144 MHz: the one at " + d +
                           "/a.edi:1 is checked (it was written later) and this one left out\n" + d +
                           "/d.edi:1: a second log of G4CCC on 432 MHz: the one at " + d +
                           "/e.edi:1 is checked (it was written at the same time and its name comes later) and this "
                           "one left out\n");
    const std::vector<Row> all = rows(run.out);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].at("file"), d + "/a.edi");
    EXPECT_EQ(all[0].at("status"), "confirmed");
    EXPECT_EQ(all[1].at("log"), "G4BBB");
    EXPECT_EQ(all[1].at("time"), "20260502 1401");
    EXPECT_EQ(all[1].at("status"), "confirmed");
    EXPECT_EQ(all[2].at("file"), d + "/e.edi");
}

// Calls the command directly, as its standard output has to be /dev/full, where writes fail for
// lack of space.
TEST(CheckCommand, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
    std::string words[] = {fixtures()};
    char* argv[] = {words[0].data()};
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    EXPECT_EQ(check_command(1, argv, stdin, full, err), 1);
    std::fclose(full);
    std::fclose(err);
    const std::string said(text, size);
    const std::string why = "qrbtally check: cannot write the output: No space left on device\n";
    // Other messages, such as the note about the contest period, may come first, so only the end
    // of the text is compared. The length is tested before, because the subtraction below would
    // wrap round on a shorter text.
    ASSERT_GE(said.size(), why.size()) << said;
    EXPECT_EQ(said.substr(said.size() - why.size()), why);
    std::free(text);
}

TEST(CheckCommand, HelpNamesEveryStatus) {
    const test::CommandRun run = check({"--help"});
    EXPECT_EQ(run.status, 0);
    // Goes through the statuses by number, from 0 to status_count - 1, so a status added to that
    // range has to appear in the help text as well.
    for (int n = 0; n < crosscheck::status_count; ++n)
        EXPECT_NE(run.out.find(crosscheck::status_name(static_cast<crosscheck::QsoStatus>(n))), std::string::npos) << n;
}

// A folder of its own (test::TempFolder), and files written into it.
class ScratchDir {
public:
    // Writes the text as it is and returns the full path. The stream is a temporary that is closed
    // at the end of its statement, so the file is complete before a command reads it. A second
    // call with the same name replaces the content, which the tests of rules files use.
    std::string file(const std::string& name, const std::string& text) const {
        std::string path = (this->path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    test::TempFolder folder_{"qrbcheck"};
};

TEST(ContestReader, AContestPastTheLimitsIsRefusedWhole) {
    // Two logs of two records each, so the limits below are set against 4 records and logs.size()
    // bytes.
    const std::string logs = log("G4AAA", "144", {"260502;1400;G4BBB;1;59;1;59;1;;JO01AA;;;;;",
                                                  "260502;1410;G4CCC;1;59;2;59;1;;JO01AA;;;;;"}) +
                             log("G4BBB", "144", {"260502;1400;G4AAA;1;59;1;59;1;;IO91WM;;;;;",
                                                  "260502;1410;G4CCC;1;59;2;59;1;;JO01AA;;;;;"});
    struct Case {
        const char* what;
        crosscheck::ContestLimits limits;
        const char* refused;
    };
    // Each refusal lies one step past its limit: three records allowed where four are given, and
    // one byte less than the text holds. The message gives the byte limit in whole MiB, so a limit
    // this small reads as 0.
    const Case cases[] = {
        {"within both", {4, 1 << 20}, ""},
        {"one record too many", {3, 1 << 20}, "two.edi: the logs given hold more than 3 QSO records"},
        {"one byte too many", {4, logs.size() - 1}, "two.edi: the logs given hold more than 0 MiB"},
    };
    for (const Case& c : cases) {
        test::MemoryStream err;
        crosscheck::ContestReader reader(err.file(), scoring::Rule::iaru, c.limits);
        for (int pass = 0; pass < 2; ++pass) {  // a refused run reads nothing more
            // fmemopen takes a writable buffer, so the text is copied for each pass. The copy has
            // to outlive the stream, which is closed at the end of the pass.
            std::string input = logs;
            std::FILE* in = fmemopen(input.data(), input.size(), "rb");
            reader.read_stream("two.edi", in);
            std::fclose(in);
            if (!reader.refused().empty()) break;
        }
        // Only the start of the message is compared, as far as the expected text goes.
        EXPECT_EQ(reader.refused().substr(0, std::strlen(c.refused)), c.refused) << c.what;
        if (*c.refused == 0) {
            EXPECT_EQ(reader.logs().size(), 2u) << c.what;
        }
    }
}


// Each log read keeps just its own records, whatever the log or file the
// worker read before, and a record line near the longest the reader takes
// keeps every text: 70 files (more than one batch) of two logs each, of 1
// to 5 records and 5 to 1, one with a claimed-points text of 65,000 bytes.
TEST(ContestReader, EachLogKeepsItsOwnRecordsWhateverTheirLength) {
    const ScratchDir dir;
    const std::string long_claim(65'000, '7');
    // File n holds the logs 2n and 2n + 1, with n % 5 + 1 and 5 - n % 5 records, six together.
    // Logs 0 and 1 have 1 and 5, logs 4 and 5 have 3 and 3. A short log thus follows a long one
    // and the other way round, which would show records left over from the log before.
    const auto count = [](int l) { return l % 2 == 0 ? l / 2 % 5 + 1 : 5 - l / 2 % 5; };  // log l's records
    const auto call = [](int l, int q) { return "G" + std::to_string(l) + "X" + std::to_string(q); };
    // Log 67 has 5 - 33 % 5 = 2 records, so q == 1 is its last one. If the counts above change,
    // this record has to exist still, or the long text is not tested.
    const auto claim = [&](int l, int q) { return l == 67 && q == 1 ? long_claim : "12"; };
    for (int n = 0; n < 70; ++n) {
        std::string text;
        for (const int l : {2 * n, 2 * n + 1}) {
            std::vector<std::string> records;
            records.reserve(static_cast<std::size_t>(count(l)));
            for (int q = 0; q < count(l); ++q)
                records.push_back("260502;14" + std::to_string(10 + q) + ";" + call(l, q) + ";1;59;" +
                                  std::to_string(q + 1) + ";59;1;;JO01AA;" + claim(l, q) + ";;;;");
            text += log("G" + std::to_string(l) + "AAA", "144", records);
        }
        // Starting at 100 gives all 70 names the same length, so the order by name is the order by
        // number. The checks below rely on it when they take logs()[l] as log l.
        dir.file("log" + std::to_string(100 + n) + ".edi", text);
    }
    for (const std::size_t jobs : {1, 4}) {
        // The number of jobs is set for the whole process and not for one reader, so it outlives
        // the loop. The call after the loop sets it to 0, so that later tests do not run with the
        // 4 left here.
        crosscheck::set_jobs(jobs);
        test::MemoryStream err;
        crosscheck::ContestReader reader(err.file(), scoring::Rule::iaru, {});
        reader.read_paths({dir.path().string()}, stdin);
        const std::string at = jobs == 1 ? "1 job" : "4 jobs";
        // The count is tested before the loop indexes the logs, and the same is done for the
        // records of each log.
        ASSERT_EQ(reader.logs().size(), 140u) << at;
        for (int l = 0; l < 140; ++l) {
            const std::vector<crosscheck::CheckQso>& qsos = reader.logs()[static_cast<std::size_t>(l)].station.qsos;
            ASSERT_EQ(qsos.size(), static_cast<std::size_t>(count(l))) << at << ", log " << l;
            for (int q = 0; q < count(l); ++q) {
                const crosscheck::CheckQso& qso = qsos[static_cast<std::size_t>(q)];
                EXPECT_EQ(qso.call(), call(l, q)) << at;
                EXPECT_EQ(qso.sent_serial(), std::to_string(q + 1)) << at;
                EXPECT_EQ(qso.when(), "260502 14" + std::to_string(10 + q)) << at;
                EXPECT_EQ(qso.locator(), "JO01AA") << at;
                EXPECT_EQ(qso.claimed(), claim(l, q)) << at << ", log " << l;
            }
        }
    }
    crosscheck::set_jobs(0);
}

// The verdicts of a run, each QSO by its log and place in the log (lines
// counted from the log's first QSO, in the notes too: "CALL line N" from
// the first of CALL's log, "repeats line N" from this log's), whatever the
// files.
std::multiset<std::string> verdicts_of(const std::string& out) {
    const std::vector<Row> all = rows(out);
    // The lowest line number of each band and log, from which the verdicts count. This makes a
    // record's place the same wherever its log stands in a file.
    std::map<std::string, long> first;
    for (const Row& row : all) {
        const std::string log = row.at("band") + " " + row.at("log");
        const long line = std::stol(row.at("line"));
        // The test for presence has to come first: operator[] alone would add a 0, and no line
        // number is below that.
        if (!first.contains(log) || line < first[log]) first[log] = line;
    }
    // A multiset ignores the order of the rows but keeps the number of equal verdicts, so a row
    // lost or doubled still shows.
    std::multiset<std::string> verdicts;
    for (const Row& row : all) {
        const long base = first[row.at("band") + " " + row.at("log")];
        std::string note = row.at("note");
        // Rewrites each line number in the note, from a line of the file to a place in its log.
        // The search goes on one character after the last hit, so a number that grew shorter does
        // not upset it.
        for (std::size_t at = note.find("line "); at != std::string::npos; at = note.find("line ", at + 1)) {
            std::size_t end = at + 5;
            while (end < note.size() && std::isdigit(static_cast<unsigned char>(note[end]))) ++end;
            const std::size_t word = at < 2 ? 0 : note.rfind(' ', at - 2) + 1;  // npos + 1: the note's start
            const auto other = first.find(row.at("band") + " " + note.substr(word, at > word ? at - 1 - word : 0));
            const long from = other != first.end() ? other->second : base;
            // Replaces the digits only when there are some after "line ". The number is read from
            // the note before the replacement changes it.
            if (end > at + 5) note.replace(at + 5, end - at - 5, std::to_string(std::stol(note.substr(at + 5)) - from));
        }
        verdicts.insert(row.at("band") + " " + row.at("log") + " " + std::to_string(std::stol(row.at("line")) - base) +
                        " " + row.at("call") + " " + row.at("status") + " " + row.at("points") + " " + note);
    }
    return verdicts;
}

// Files read side by side are taken as if read one by one: the same limit
// is passed at the same file, however the files fall into the batches read
// together.
TEST(ContestReader, FilesReadSideBySidePassTheLimitsAtTheSameFile) {
    const ScratchDir dir;
    for (int n = 0; n < 70; ++n)
        dir.file(std::string("log").append(std::to_string(100 + n)) + ".edi",
                 log(std::string("G").append(std::to_string(n)) + "AAA", "144",
                     {"260502;1400;G4BBB;1;59;1;59;1;;JO01AA;;;;;", "260502;1410;G4CCC;1;59;2;59;1;;JO01AA;;;;;"}));
    // The size of the first file serves for all. Calls from G10AAA on make a file one byte longer,
    // which does not move the limit: 65 files hold 65 * size + 55 bytes, still within 66 * size -
    // 1, and the 66th file, log165.edi, goes past it.
    const std::uintmax_t size = std::filesystem::file_size(dir.path() / "log100.edi");
    struct Case {
        crosscheck::ContestLimits limits;
        std::string refused;
    };
    // Each file adds two records, so a limit of 21 is passed by the eleventh file, log110.edi,
    // with 22, and a limit of 139 by the last, log169.edi, with 140. Exactly 140 is still allowed.
    const Case cases[] = {
        {{140, 1 << 20}, ""},
        {{21, 1 << 20}, "log110.edi: the logs given hold more than 21 QSO records"},
        {{139, 1 << 20}, "log169.edi: the logs given hold more than 139 QSO records"},
        {{140, 66 * size - 1}, "log165.edi: the logs given hold more than 0 MiB"},
    };
    for (const Case& c : cases) {
        for (const std::size_t jobs : {1, 4}) {
            crosscheck::set_jobs(jobs);
            test::MemoryStream err;
            crosscheck::ContestReader reader(err.file(), scoring::Rule::iaru, c.limits);
            reader.read_paths({dir.path().string()}, stdin);
            const std::string refused = reader.refused();
            // The message starts with the full path, which lies in a temporary folder. Cutting
            // after the last slash before the first colon leaves the file name to compare.
            const std::size_t slash = refused.rfind('/', refused.find(':'));
            EXPECT_EQ(refused.substr(slash == std::string::npos ? 0 : slash + 1, c.refused.size()), c.refused)
                << jobs << " jobs: " << refused;
            // An expected text that is empty matches any start, so in that case the number of logs
            // is what tells that all files were read.
            if (c.refused.empty()) {
                EXPECT_EQ(reader.logs().size(), 70u);
            }
        }
    }
    crosscheck::set_jobs(0);
}

// The rows and messages of a run are the same on one thread or many.
TEST(CheckCommand, TheSameOutputOnAnyNumberOfThreads) {
    // Builds a contest with good and faulty files mixed, then takes the run on one thread as the
    // measure for the others.
    test::contest_gen::Generator generator(33);
    const std::vector<test::contest_gen::Station> stations = generator.contest(200, 150, 40);
    const ScratchDir dir;
    int n = 0;
    for (const test::contest_gen::Station& s : stations) {
        std::string text = test::contest_gen::edi(s);
        // Some logs with something to say: a record cut short, a second
        // submission, a file that is no log.
        if (n % 17 == 3) text.insert(text.find("[END;]"), "260502;14\n");
        // File 3 and every 17th after it gets the cut record. File 5 and every 41st after it gets
        // a twin whose name ends in "b", which makes a second submission, and file 7 and every
        // 53rd after it a neighbour that is no log.
        dir.file(std::string("log").append(std::to_string(1000 + n)) + ".edi", text);
        if (n % 41 == 5) dir.file(std::string("log").append(std::to_string(1000 + n)) + "b.edi", text);
        if (n % 53 == 7) dir.file(std::string("log").append(std::to_string(1000 + n)) + "c.edi", "not a log\n");
        ++n;
    }
    const test::CommandRun one = check({"--jobs", "1", dir.path().string()});
    EXPECT_EQ(one.status, 1);
    // Makes sure that the faults put in were in fact reported. Otherwise equal messages would
    // prove little about the order in which threads deliver them.
    EXPECT_NE(one.err.find("a second log of"), std::string::npos) << one.err.substr(0, 2000);
    EXPECT_NE(one.err.find("holds no log of a known format"), std::string::npos);
    for (const char* jobs : {"2", "7", "64"}) {
        const test::CommandRun many = check({"--jobs", jobs, dir.path().string()});
        EXPECT_EQ(many.status, one.status) << jobs;
        // Compares with == inside EXPECT_TRUE so that a failure prints one line and not two whole
        // outputs.
        EXPECT_TRUE(many.out == one.out) << jobs << " jobs: the rows differ";
        EXPECT_EQ(many.err, one.err) << jobs;
    }
    crosscheck::set_jobs(0);
}

// Messages without the FILE:LINE: they start with.
std::string without_places(const std::string& messages) {
    // Cuts each line after its first ": ". In "<stdin>:1: sent and received" the colon before the
    // line number has no space after it, so the cut falls after the number. A line without ": " is
    // kept whole.
    std::istringstream in(messages);
    std::string line, out;
    while (std::getline(in, line)) out += line.substr(line.find(": ") == std::string::npos ? 0 : line.find(": ") + 2) + "\n";
    return out;
}

// The same logs are read as many files, as one file and from standard input. File names and line
// numbers differ between the three, so the rows are compared through verdicts_of and the messages
// through without_places.
TEST(CheckCommand, TheSameLogsGetTheSameVerdictsInOneFileOrOnStandardInput) {
    test::contest_gen::Generator generator(19);
    const ScratchDir dir;
    std::string together;
    std::vector<std::string> files;
    // A station that sends gets one file with two logs, the second on 432 MHz. The joined text
    // takes the files in the order of their names, so the logs come in the same order in all the
    // runs.
    for (const test::contest_gen::Station& s : generator.contest(70, 60, 25)) {
        if (!s.sends) continue;
        const std::string text = test::contest_gen::edi(s) + test::contest_gen::edi(s, "432 MHz");
        files.push_back(dir.file(std::to_string(files.size() + 1000) + ".edi", text));
        together += text;
    }
    // This run has to come before all.txt is written into the same folder, or it would read each
    // log twice.
    const test::CommandRun apart = check({dir.path().string()});
    const std::string one = dir.file("all.txt", together);
    const test::CommandRun joined = check({one});
    const test::CommandRun piped = check({"-"}, together);
    EXPECT_EQ(apart.status, 0) << apart.err.substr(0, 1000);
    const std::multiset<std::string> expected = verdicts_of(apart.out);
    // One verdict for each row, so the measure for the other two runs is complete.
    EXPECT_EQ(expected.size(), rows(apart.out).size());
    EXPECT_GT(together.size(), 100000u);
    for (const test::CommandRun* run : {&joined, &piped}) {
        EXPECT_EQ(run->status, apart.status) << run->err.substr(0, 1000);
        // The messages name the file each log was read from.
        EXPECT_EQ(without_places(run->err), without_places(apart.err));
        EXPECT_TRUE(verdicts_of(run->out) == expected);
    }
}

TEST(CheckCommand, NoInputIsCutAtACountOfRecords) {
    // More records in one input than the reader once kept from it.
    std::vector<std::string> records;
    for (int n = 0; n < 60000; ++n) {
        char record[80];
        // Spreads the records over the two days minute by minute and starts again after 2880.
        // Record 1500 has day 2 + 1 = 03, hour 25 % 24 = 1 and minute 0, and the call G0XFS, as
        // 1500 / 26 % 26 is 5 and 1500 % 26 is 18.
        std::snprintf(record, sizeof record, "2605%02d;%02d%02d;G%dX%c%c;1;59;%d;59;1;;JO01AA;;;;;", 2 + n / 1440 % 2,
                      n / 60 % 24, n % 60, n % 10, 'A' + n / 26 % 26, 'A' + n % 26, n);
        records.emplace_back(record);
    }
    const test::CommandRun run = check({"--summary", "-"}, log("G4AAA", "144", records));
    EXPECT_EQ(run.err.find("not read"), std::string::npos) << run.err.substr(0, 500);
    const std::vector<Row> summary = rows(run.out);
    ASSERT_EQ(summary.size(), 1u);
    // The count takes in every record whatever its status, so a single record dropped on the way
    // would show.
    EXPECT_EQ(summary[0].at("qsos"), "60000");
}

TEST(CheckCommand, OverlongCallsAreLeftOutBeforeAnyIndex) {
    // With its number behind it, the first log's call has 4001 characters, the length that the
    // message names.
    const std::string call(4000, 'W');
    std::string contest;
    // 250 logs of such calls, as a hostile or broken robot may send.
    for (int n = 0; n < 250; ++n)
        contest += log(call + std::to_string(n), "144", {"260502;1400;" + call + ";1;59;1;59;1;;JO01AA;;;;;"});
    contest += log("G4AAA", "144", {"260502;1400;G4BBB;1;59;001;59;001;;JO01AA;;;;;",
                                    "260502;1405;" + call + ";1;59;002;59;001;;JO01AA;;;;;",
                                    "260502;1406;G4ABCDEFGHIJKLMNOPQRS;1;59;003;59;001;;JO01AA;;;;;",
                                    "260502;1407;G4ABCDEFGHIJKLMNOPQR;1;59;004;59;001;;JO01AA;;;;;"});
    // In the last log the calls of 4000 and 21 characters are left out and the one of 20 is kept,
    // so 20 characters is the longest call taken.
    const test::CommandRun run = check({"-"}, contest);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("<stdin>:1: PCall= of 4001 characters, longer than any call; left out\n"), std::string::npos)
        << run.err.substr(0, 300);
    const long first_line = 250 * 7 + 6;  // the G4AAA log's records
    for (const long line : {first_line + 1, first_line + 2})
        EXPECT_NE(run.err.find("<stdin>:" + std::to_string(line) + ": a call of "), std::string::npos) << line;
    std::vector<std::string> calls;
    for (const Row& row : rows(run.out)) calls.push_back(row.at("call"));
    EXPECT_EQ(calls, (std::vector<std::string>{"G4BBB", "G4ABCDEFGHIJKLMNOPQR"}));
}

// The folder holds one proper log beside entries that would stall a plain read: a FIFO, and a link
// to /dev/zero, which has no end. Each is named and skipped, which makes the status 1, and the log
// is checked all the same.
TEST(CheckCommand, OnlyRegularFilesAreReadFromAFolder) {
    const ScratchDir dir;
    dir.file("g4aaa.edi", log("G4AAA", "144", {"260502;1400;G4BBB;1;59;001;59;001;;JO01AA;;;;;"}));
    // A FIFO opened would wait for a writer for ever.
    ASSERT_EQ(mkfifo((dir.path() / "zz.edi").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.edi");
    std::filesystem::create_symlink(dir.path() / "gone.edi", dir.path() / "dangling.edi");
    const test::CommandRun run = check({dir.path().string()});
    EXPECT_EQ(run.status, 1);
    for (const auto& [name, what] : {std::pair{"zz.edi", "is a FIFO, not a file"},
                                     std::pair{"zero.edi", "is a device, not a file"},
                                     std::pair{"dangling.edi", "is a link to nothing"}})
        EXPECT_NE(run.err.find((dir.path() / name).string() + ": " + what + "; skipped\n"), std::string::npos)
            << run.err;
    EXPECT_EQ(rows(run.out).size(), 1u);
}

// The rules are read first. The words after them would each draw a message of their own, a missing
// file and an input without a log, so exactly one line on standard error shows that neither was
// touched.
TEST(CheckCommand, ABadRulesFileStopsTheRunBeforeAnyLogIsRead) {
    const ScratchDir dir;
    struct Case {
        const char* rules;
        const char* said;  // after FILE:
    };
    const Case cases[] = {
        {"name = \"Test\"\nwindow = 10\nmode = \"cw\"\n", "3:1: unknown key 'mode'"},
        {"[period]\nstart = 2026-05-02T14:00:00Z\nend = 2026-05-02T13:00:00Z\n", "3:7: the period ends before it starts"},
        {"[bands]\n145 = 1\n\"3cm\" = 1\n\"4m\" = 2\n\"6cm\" = 1\n\"9cm\" = 1\n\"13m\" = 1\n", "7:1: band '13m' is no band"},
        {"[bands]\n144 = 1\n[categories.\"6 HOURS\"]\nsections = [\"6H\"]\nbands = [\"432\"]\n", "5:10: band 432 is no band"},
        {"[categories.\"6 HOURS\"]\nsections = [\"6H\"]\nhours = 200\n", "3:9: expected a whole number of hours"},
        {"[categories.\"6 HOURS\"]\nsections = [\"6H\"]\nhours = 6\ncounted = \"most\"\n",
         "4:11: expected one of 'first', 'best'"},
    };
    for (const Case& c : cases) {
        const std::string rules = dir.file("rules.toml", c.rules);
        const test::CommandRun run = check({"--rules", rules, "/nonexistent/x.edi", "-"}, "not read\n");
        EXPECT_EQ(run.status, 2) << c.rules;
        EXPECT_EQ(run.err.substr(0, rules.size() + 1 + std::strlen(c.said)), rules + ":" + c.said) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A small contest on standard input whose logs have a category each.
std::string sectioned(const std::string& call, const std::string& section, const std::string& qsos,
                      const std::string& score, const std::vector<std::string>& records,
                      const std::string& band = "144 MHz", const std::string& locator = "IO91WM") {
    // The argument qsos is the text of CQSOs=, the number of QSOs and the band multiplier, as in
    // "3;2". With "" for it or for score the header is written with no value.
    return test::edi_log(call, section, band, locator, records,
                         "TDate=20260502;20260503\nCQSOs=" + qsos + "\nCToSc=" + score + "\n");
}

// Five logs over two bands and three categories. "SINGLE" and "Single" are one category, and the
// log marked "checklog" is listed after the ranked ones of its band with no rank.
TEST(CheckCommand, TheSummaryRanksWithinBandAndCategoryCheckLogsApart) {
    const std::string contest =
        sectioned("G4AAA", "SINGLE", "3;2", "9999",
                  {"260502;1400;G4BBB;1;59;001;59;001;;IO92AA;;;;;", "260502;1410;G4CCC;1;59;002;59;001;;JO01AA;;;;;",
                   "260502;1420;G4DDD;1;59;003;59;001;;JO02AA;;;;;"}) +
        sectioned("G4BBB", "Single", "1;2", "", {"260502;1400;G4AAA;1;59;001;59;001;;IO91WM;;;;;"}, "144 MHz",
                  "IO92AA") +
        sectioned("G4CCC", "MULTI", "1;2", "", {"260502;1410;G4AAA;1;59;001;59;002;;IO91WM;;;;;"}, "144 MHz",
                  "JO01AA") +
        sectioned("G4DDD", "checklog", "1;2", "", {"260502;1420;G4AAA;1;59;001;59;003;;IO91WM;;;;;"}, "144 MHz",
                  "JO02AA") +
        // G4AAA's CToSc on 432 MHz, as on 144, is its total: 144's CQSOP x 2 plus this band's.
        sectioned("G4AAA", "SINGLE", "1;1", "9999", {"260502;1800;G4BBB;1;59;001;59;001;;IO92AA;;;;;"}, "432 MHz");
    std::string with_points = contest;
    // CQSOP= of 144 MHz: 4900 x 2 = 9800, of 432 MHz: 199; together 9999.
    with_points.insert(with_points.find("CToSc=9999"), "CQSOP=4900\n");
    with_points.insert(with_points.rfind("CToSc=9999"), "CQSOP=199\n");
    const test::CommandRun run = check({"--summary", "-"}, with_points);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<Row> all = rows(run.out);
    std::vector<std::string> order;
    order.reserve(all.size());
    for (const Row& row : all)
        order.push_back(row.at("rank") + " " + row.at("band") + " " + row.at("category") + " " + row.at("log") + " x" +
                        row.at("multiplier"));
    ASSERT_EQ(all.size(), 5u);
    EXPECT_GT(std::stol(all[1].at("checked")), std::stol(all[2].at("checked")));
    EXPECT_EQ(order, (std::vector<std::string>{"1 144 MULTI G4CCC x2", "1 144 SINGLE G4AAA x2",
                                               "2 144 SINGLE G4BBB x2", " 144 check log G4DDD x2",
                                               "1 432 SINGLE G4AAA x1"}));
    // The points column is the sum before the multiplier, and the checked score is that sum times
    // the multiplier.
    for (const Row& row : all)
        EXPECT_EQ(std::stol(row.at("checked")), std::stol(row.at("points")) * std::stol(row.at("multiplier")))
            << row.at("log");
    EXPECT_EQ(all[1].at("note"), "CToSc is the sum of this entrant's 2 bands (CQSOP x multiplier); this band's is 9800");
    // Logs of a QSO or two are too short to profile, and say so.
    EXPECT_EQ(all[4].at("note"), "CToSc is the sum of this entrant's 2 bands (CQSOP x multiplier); this band's is 199; "
                                 "too few matched QSOs to profile (0, at least 3 needed): judged QSO by QSO");
    EXPECT_EQ(all[2].at("note"), "too few matched QSOs to profile (1, at least 3 needed): judged QSO by QSO");
}

// EDI QSO points include the band multiplier; so do a row's points, so
// that a QSO checked as logged shows the points it claims.
TEST(CheckCommand, ARowsPointsIncludeTheBandMultiplier) {
    // Two logs that confirm each other, both with the same CQSOs= text, so that the multiplier is
    // the only thing that differs between the runs below.
    const auto pair = [](const std::string& qsos) {
        return sectioned("G4AAA", "SINGLE", qsos, "", {"260502;1400;G4BBB;1;59;001;59;001;;IO92AA;;;;;"}) +
               sectioned("G4BBB", "SINGLE", qsos, "", {"260502;1400;G4AAA;1;59;001;59;001;;IO91WM;;;;;"}, "144 MHz",
                         "IO92AA");
    };
    const std::vector<Row> plain = rows(check({"-"}, pair("1;1")).out);
    const std::vector<Row> times_four = rows(check({"-"}, pair("1;4")).out);
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(times_four.size(), 2u);
    for (std::size_t n = 0; n < plain.size(); ++n) {
        EXPECT_EQ(plain[n].at("status"), "confirmed");
        EXPECT_GT(std::stol(plain[n].at("points")), 0);
        EXPECT_EQ(std::stol(times_four[n].at("points")), 4 * std::stol(plain[n].at("points")));
    }
    const std::vector<Row> summary = rows(check({"--summary", "-"}, pair("1;4")).out);
    ASSERT_EQ(summary.size(), 2u);
    // Each log has a single QSO over the same distance, so the first summary row can be held
    // against the first QSO row whichever log is ranked first. The summary's points leave the
    // multiplier out, and its checked score has it in.
    EXPECT_EQ(summary[0].at("points"), plain[0].at("points"));
    EXPECT_EQ(std::stol(summary[0].at("checked")), std::stol(times_four[0].at("points")));
}

// One contest is judged under several rules files, and only the rules explain the differing
// verdicts. The empty G4BBB/P log stands before G4BBB's, since of two logs in one input the later
// is checked.
TEST(CheckCommand, TheRulesFileDecidesIdentitySerialAndPeriod) {
    const ScratchDir dir;
    // G4AAA logs G4BBB as G4BBB/P and miscopies its serial; G4BBB sent an
    // empty log as G4BBB/P, then its log as G4BBB.
    const std::string contest =
        sectioned("G4AAA", "SINGLE", "", "", {"260502;1400;G4BBB/P;1;59;001;59;005;;JO01AA;;;;;"}) +
        sectioned("G4BBB/P", "SINGLE", "", "", {}, "144 MHz", "JO01AA") +
        sectioned("G4BBB", "SINGLE", "", "", {"260502;1400;G4AAA;1;59;002;59;001;;IO91WM;;;;;"}, "144 MHz", "JO01AA");
    struct Case {
        const char* rules;
        const char* status;  // of G4AAA's QSO
        std::size_t logs;    // of G4BBB, checked
    };
    // With no rules G4BBB/P and G4BBB are one station, so the QSO is matched and fails on the
    // serial, 005 logged where 002 was sent. Under "distinct" they are two stations: the log of
    // G4BBB/P is empty and G4BBB holds the QSO, so the call counts as wrong.
    const Case cases[] = {
        {"", "wrong-serial", 1},  // one station: the later of its logs is checked
        {"serial = \"note\"\n", "confirmed", 1},
        {"identity = \"distinct\"\n", "busted-call", 2},
        {"[period]\nstart = 2026-05-02T14:01:00Z\nend = 2026-05-02T15:00:00Z\n", "out-of-period", 1},
        {"[period]\nstart = 2026-05-02T13:00:00Z\nend = 2026-05-02T14:00:00Z\n", "out-of-period", 1},  // end not in it
    };
    for (const Case& c : cases) {
        const std::string rules = dir.file("rules.toml", c.rules);
        const test::CommandRun run = check({"--rules", rules, "-"}, contest);
        const std::vector<Row> qsos = rows(run.out);
        ASSERT_FALSE(qsos.empty()) << c.rules << run.err;
        EXPECT_EQ(qsos[0].at("log") + " " + qsos[0].at("status"), std::string("G4AAA ") + c.status) << c.rules;
        const std::vector<Row> summary = rows(check({"--rules", rules, "--summary", "-"}, contest).out);
        // Counts the logs of G4BBB with or without the /P, which gives 2 only where the two are
        // kept apart.
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(summary.begin(), summary.end(), [](const Row& row) {
                      return row.at("log").starts_with("G4BBB");
                  })),
                  c.logs)
            << c.rules;
    }
}

TEST(CheckCommand, SquaresMultiplyOrAddABonusUnderTheRules) {
    const ScratchDir dir;
    const std::string contest =
        log("G4AAA", "144", {"260502;1400;G4BBB;1;59;001;59;001;;IO92AA;;;;;",
                             "260502;1410;G4CCC;1;59;002;59;001;;IO92BB;;;;;",
                             "260502;1420;G4DDD;1;59;003;59;001;;JO02AA;;;;;"});
    struct Case {
        const char* squares;
        std::vector<std::string> notes;
        long checked;  // from the points the rows give
    };
    // The three contacts lie in two squares, IO92 twice and JO02 once. Under "multiply" the sum of
    // the points is doubled; under "bonus" the first contact in each square gets 500 more, 1000 in
    // all, and the second IO92 contact gets none.
    const Case cases[] = {
        {"none", {"", "", ""}, 0},
        {"multiply", {"", "", ""}, 2},  // times IO92 and JO02
        {"bonus", {"new square IO92: +500", "", "new square JO02: +500"}, 0},
    };
    for (const Case& c : cases) {
        const std::string rules =
            dir.file("rules.toml", std::string("[scoring]\nrule = \"km\"\nsquares = \"") + c.squares + "\"\n");
        const test::CommandRun run = check({"--rules", rules, "-"}, contest);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<Row> qsos = rows(run.out);
        ASSERT_EQ(qsos.size(), 3u);
        long points = 0;
        for (std::size_t n = 0; n < qsos.size(); ++n) {
            EXPECT_EQ(qsos[n].at("note"), c.notes[n]) << c.squares;
            const long km = std::stol(qsos[n].at("km"));
            // By the km rule a QSO's points are its distance, without the 1 that iaru adds. A note
            // stands only beside a row with a bonus, so it tells where the 500 belong.
            EXPECT_EQ(std::stol(qsos[n].at("points")), km + (c.notes[n].empty() ? 0 : 500)) << c.squares;
            points += std::stol(qsos[n].at("points"));
        }
        const std::vector<Row> summary = rows(check({"--rules", rules, "--summary", "-"}, contest).out);
        ASSERT_EQ(summary.size(), 1u);
        EXPECT_EQ(summary[0].at("squares"), "2");
        // A factor of 0 in the table means that the total is not multiplied, and is therefore read
        // as 1.
        EXPECT_EQ(std::stol(summary[0].at("checked")), points * (c.checked ? c.checked : 1)) << c.squares;
    }
}

}  // namespace

}  // namespace qrb::cli

namespace qrb::cli {

// A log's profile is said once: on standard error as FILE:LINE: what, and in
// its summary note; its partners are confirmed.
TEST(CheckCommand, ALogsProfileIsSaidOnceAndItsPartnersAreConfirmed) {
    // In this contest G4XXX's log has its sent and received serials the wrong way round
    // throughout. Reading them swapped is an advisory note, so the status stays 0 and its partners
    // do not lose their QSOs.
    const std::string contest = test::swapped_round_robin();
    const test::CommandRun run = check({"-"}, contest);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "<stdin>:1: sent and received serials are swapped in 5 of 5 records: read swapped\n");
    for (const Row& row : rows(run.out)) EXPECT_EQ(row.at("status"), "confirmed") << row.at("log") << row.at("note");
    const test::CommandRun summary = check({"--summary", "-"}, contest);
    // The other logs have no note at all, which also means that each has enough matched QSOs for a
    // profile.
    for (const Row& row : rows(summary.out))
        EXPECT_EQ(row.at("note"), row.at("log") == "G4XXX"
                                      ? "sent and received serials are swapped in 5 of 5 records: read swapped"
                                      : "")
            << row.at("log");
}

}  // namespace qrb::cli
