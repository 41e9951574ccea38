// SPDX-License-Identifier: GPL-3.0-or-later
// The manager's decisions over the cross-check: each kind changes the
// verdict and says why in the row's note, the entrant's page and the UBN
// text; a file that names nothing or contradicts itself stops the run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/check.h"
#include "tests/support/commandrun.h"
#include "tests/support/roundrobin.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tsvrows.h"

namespace qrb::cli {

namespace {

namespace fs = std::filesystem;

std::string fixtures() { return std::string(QRB_TEST_DATA) + "/check"; }

class CheckDecisions : public ::testing::Test {
protected:
    // The decisions file of the test, holding text.
    std::string decisions(const std::string& text) {
        std::ofstream(file_) << text;
        return file_.string();
    }

    test::CommandRun check(const std::string& text, std::vector<std::string> more = {}) {
        std::vector<std::string> words = {"--decisions", decisions(text)};
        words.insert(words.end(), more.begin(), more.end());
        words.push_back(fixtures());
        return test::run_command(check_command, std::move(words));
    }

    // The row of the log's QSO at the line.
    static test::Row row_of(const std::string& out, const std::string& log, const std::string& line,
                            const std::string& band = "144") {
        for (const test::Row& row : test::rows(out))
            if (row.at("log") == log && row.at("line") == line && row.at("band") == band) return row;
        ADD_FAILURE() << "no row of " << log << " line " << line;
        return {};
    }

    test::TempFolder folder_{"qrbdecisions"};
    fs::path file_ = folder_.path() / "decisions.toml";
};

TEST_F(CheckDecisions, EachQsoDecisionStandsOverTheCheckAndSaysWhy) {
    const test::CommandRun run = check(R"([[decision]]
call = "g4aaa"
band = "144"
line = 11
action = "reinstate"
reason = "QSO confirmed by the partner's paper log"

[[decision]]
call = "G4AAA"
band = 144
time = 2026-05-02T14:10:00Z
qso = "G4BBB"
action = "void"
reason = "both logs show a QSO made outside the rules"
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const test::Row reinstated = row_of(run.out, "G4AAA", "11");
    EXPECT_EQ(reinstated.at("status"), "confirmed");
    EXPECT_EQ(reinstated.at("km"), "432");  // IO91WM to JO31AA under the iaru rule
    EXPECT_EQ(reinstated.at("points"), "433");
    EXPECT_EQ(reinstated.at("note"), "manager's decision: reinstated (QSO confirmed by the partner's paper log); "
                                     "the check found not-in-log, 0 points: DL1CCC's log holds no QSO with G4AAA");
    const test::Row voided = row_of(run.out, "G4AAA", "10");
    EXPECT_EQ(voided.at("status"), "confirmed");
    EXPECT_EQ(voided.at("points"), "0");
    EXPECT_EQ(voided.at("note").rfind("manager's decision: void, 0 points (both logs show a QSO made outside the "
                                      "rules); the check found confirmed, 57 points: by G4BBB line 10",
                                      0),
              0U)
        << voided.at("note");
    // The other side of the QSO is the checker's own: the decision is on one log.
    EXPECT_EQ(row_of(run.out, "G4BBB", "10").at("status"), "wrong-serial");
    // Each decision applied is said where it stands in the file.
    EXPECT_NE(run.err.find(file_.string() + ":1: G4AAA 144 MHz line 11: manager's decision: reinstated"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(file_.string() + ":8: G4AAA 144 MHz line 10: manager's decision: void"), std::string::npos)
        << run.err;
}

TEST_F(CheckDecisions, DecisionsOnALogsReadingAreAppliedBeforeTheCheck) {
    // G4BBB's clock ran 25 minutes fast from 16:20 on.
    const test::CommandRun run = check(R"([[decision]]
call = "G4BBB"
band = "144"
action = "shift-time"
minutes = -25
from = 2026-05-02T16:20:00Z
reason = "the logger's clock was reset during the contest"
)");
    ASSERT_EQ(run.status, 0) << run.err;
    const test::Row shifted = row_of(run.out, "G4BBB", "12");
    EXPECT_EQ(shifted.at("status"), "confirmed");
    EXPECT_NE(shifted.at("note").find("manager's decision: times read -25 minutes from 20260502 1620 UTC on (the "
                                      "logger's clock was reset during the contest)"),
              std::string::npos)
        << shifted.at("note");
    // The partner's record of it is confirmed too: the times now agree.
    EXPECT_EQ(row_of(run.out, "OZ1GGG", "10").at("status"), "confirmed");
    // Before 16:20 nothing moved.
    EXPECT_EQ(row_of(run.out, "G4BBB", "11").at("note").find("times read"), std::string::npos);
    // Its serial columns read the other way round.
    const test::CommandRun swap = check(R"([[decision]]
call = "G4BBB"
band = "144"
action = "swap-serials"
reason = "the logger writes the serials the other way round"
)");
    ASSERT_EQ(swap.status, 0) << swap.err;
    const test::Row swapped = row_of(swap.out, "G4BBB", "10");
    EXPECT_EQ(swapped.at("status"), "confirmed");
    EXPECT_NE(swapped.at("note").find("manager's decision: serial columns read swapped"), std::string::npos);
    // G4AAA copied the 001 that G4BBB's log said it received: read the
    // other way round, G4BBB sent 002.
    EXPECT_EQ(row_of(swap.out, "G4AAA", "10").at("status"), "wrong-serial");
}

TEST_F(CheckDecisions, CheckLogAndDisqualifyTakeTheRulesPath) {
    const test::CommandRun run = check(R"([[decision]]
call = "PA3EEE"
band = "144"
action = "check-log"
reason = "sent after the deadline"

[[decision]]
call = "DL1CCC"
band = "144"
action = "disqualify"
reason = "operated above the category's power"
)",
                                       {"--summary"});
    ASSERT_EQ(run.status, 0) << run.err;
    bool pa3eee = false;
    for (const test::Row& row : test::rows(run.out)) {
        EXPECT_NE(row.at("log"), "DL1CCC");
        if (row.at("log") != "PA3EEE") continue;
        pa3eee = true;
        EXPECT_EQ(row.at("category"), "check log");
        EXPECT_EQ(row.at("rank"), "");
    }
    EXPECT_TRUE(pa3eee);
    EXPECT_NE(run.err.find("DL1CCC 144 MHz: manager's decision: disqualified (operated above the category's power)"),
              std::string::npos)
        << run.err;
    // Without DL1CCC's log G4AAA's QSO with it stands as a unique.
    const test::CommandRun rows = check(R"([[decision]]
call = "DL1CCC"
band = "144"
action = "disqualify"
reason = "operated above the category's power"
)");
    EXPECT_EQ(row_of(rows.out, "G4AAA", "11").at("status"), "unique");
}

// The site shows each decision, the page's list and the UBN text alike,
// and a second run over it keeps them (the file is read on every run).
TEST_F(CheckDecisions, ThePagesShowTheManagersDecisionOnEveryRun) {
    const std::string text = R"([[decision]]
call = "G4AAA"
band = "144"
line = 11
action = "reinstate"
reason = "QSO confirmed by the <partner>'s paper log"

[[decision]]
call = "G4AAA"
band = "144"
action = "check-log"
reason = "sent after the deadline"
)";
    const fs::path site = folder_.path() / "site";
    for (int run = 0; run < 2; ++run) {
        const test::CommandRun done = check(text, {"--report", site.string()});
        ASSERT_EQ(done.status, 0) << done.err;
        const std::string page = test::file_bytes(site / "144" / "G4AAA.html");
        EXPECT_NE(page.find("manager&#39;s decision: reinstated (QSO confirmed by the &lt;partner&gt;&#39;s paper log)"),
                  std::string::npos);
        EXPECT_NE(page.find("<h2>The manager&#39;s decisions on this log</h2>\n<ul>\n<li>manager&#39;s decision: a "
                            "check log (sent after the deadline)</li>"),
                  std::string::npos);
        EXPECT_NE(page.find("check log, not ranked"), std::string::npos);
        const std::string ubn = test::file_bytes(site / "144" / "G4AAA.txt");
        EXPECT_NE(ubn.find("2026-05-02 14:20 DL1CCC JO31AA nr 007: confirmed, points 500 -> 433; manager's "
                           "decision: reinstated (QSO confirmed by the <partner>'s paper log)"),
                  std::string::npos)
            << ubn;
        EXPECT_NE(ubn.find("Log     manager's decision: a check log (sent after the deadline)\n"), std::string::npos);
    }
}

// A decisions file that is wrong, names no log or QSO of the run, or
// contradicts itself stops the run before any row, at its line and column.
TEST_F(CheckDecisions, AFileThatNamesNothingOrContradictsItselfIsRefused) {
    const std::string log = "[[decision]]\ncall = \"G4AAA\"\nband = \"144\"\n";
    const struct {
        std::string text, where, what;
    } cases[] = {
        {log + "line = 99\naction = \"void\"\nreason = \"r\"\n", ":4:8: ",
         "G4AAA 144 MHz's log holds no QSO at line 99 (its QSOs are at lines 10 to 18)"},
        {log + "time = 2026-05-02T14:11:00Z\nqso = \"G4BBB\"\naction = \"void\"\nreason = \"r\"\n", ":4:8: ",
         "holds no QSO with G4BBB at that time"},
        {"[[decision]]\ncall = \"G4XYZ\"\nband = \"144\"\naction = \"disqualify\"\nreason = \"r\"\n", ":2:1: ",
         "no log of G4XYZ on 144 MHz is checked in this run: the decision names no log"},
        {"[[decision]]\ncall = \"G4BBB\"\nband = \"432\"\naction = \"disqualify\"\nreason = \"r\"\n", ":2:1: ",
         "no log of G4BBB on 432 MHz"},
        {log + "line = 11\naction = \"void\"\nreason = \"r\"\n" + log + "line = 11\naction = \"reinstate\"\nreason = \"r\"\n",
         ":7:1: ", "contradicts the decision at 1:1 (void) on the same QSO"},
        {log + "action = \"disqualify\"\nreason = \"r\"\n" + log + "line = 11\naction = \"reinstate\"\nreason = \"r\"\n",
         ":6:1: ", "contradicts the decision at 1:1 (disqualify) on the log of G4AAA 144 MHz"},
        {log + "action = \"swap-serials\"\nreason = \"r\"\n" + log + "action = \"swap-serials\"\nreason = \"s\"\n",
         ":6:1: ", "repeats the decision at 1:1 (swap-serials)"},
        {log + "line = 11\naction = \"reinstated\"\nreason = \"r\"\n", ":5:10: ", "expected one of 'reinstate'"},
        {log + "action = \"void\"\nreason = \"r\"\n", ":1:1: ", "a QSO is named by its line, or by time and qso"},
        {log + "line = 11\naction = \"reinstate\"\n", ":1:1: ", "a decision needs its reason"},
        {log + "line = 11\naction = \"reinstate\"\nreason = \" \"\n", ":6:10: ", "it cannot be empty"},
        {log + "action = \"shift-time\"\nreason = \"r\"\n", ":1:1: ", "a shift-time decision needs its minutes"},
        {log + "action = \"check-log\"\nminutes = 5\nreason = \"r\"\n", ":5:11: ", "only a shift-time decision"},
        {log + "action = \"check-log\"\nline = 12\nreason = \"r\"\n", ":5:8: ", "is on a whole log: it names no QSO"},
        {log + "action = \"shift-time\"\nminutes = 20000\nreason = \"r\"\n", ":5:11: ", "minutes, not 0, from -10080"},
        {log + "lines = 11\n", ":4:1: ", "unknown key 'lines'"},
        {"[decision]\ncall = \"G4AAA\"\n", ":1:1: ", "expected [[decision]] tables"},
        {"rules = 1\n", ":1:1: ", "unknown key 'rules'"},
        {log + "band = \"145\"\n", ":4:8: ", "cannot redefine existing string 'band'"},
        {"[[decision]]\ncall = \"G4AAA\"\nband = \"7\"\n", ":3:8: ", "band '7' is no band"},
    };
    for (const auto& c : cases) {
        const test::CommandRun run = check(c.text);
        EXPECT_EQ(run.status, 2) << c.text;
        EXPECT_EQ(run.out, "") << c.text;
        EXPECT_EQ(run.err.rfind(file_.string() + c.where, 0), 0U) << c.text << run.err;
        EXPECT_NE(run.err.find(c.what), std::string::npos) << c.text << run.err;
    }
    const test::CommandRun missing =
        test::run_command(check_command, {"--decisions", (folder_.path() / "none.toml").string(), fixtures()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.toml: cannot be opened"), std::string::npos) << missing.err;
}

// A decision on a log's reading is applied in place of the log's profile,
// never on top of it: G4XXX's profile would read its serial columns
// swapped; a swap-serials decision does it instead, and no profile is drawn
// for that log. On G4AAA, whose serials are written right, the decision
// stands over what the profile would have found (read swapped back).
TEST_F(CheckDecisions, ADecisionOnALogsReadingReplacesItsProfile) {
    const fs::path contest = folder_.path() / "contest.edi";
    std::ofstream(contest) << test::swapped_round_robin();
    const auto run = [&](const std::string& call, std::vector<std::string> more = {}) {
        std::vector<std::string> words = {"--decisions", decisions("[[decision]]\ncall = \"" + call +
                                                                   "\"\nband = \"144\"\naction = \"swap-serials\"\n"
                                                                   "reason = \"the logger's serial columns\"\n")};
        words.insert(words.end(), more.begin(), more.end());
        words.push_back(contest.string());
        return test::run_command(check_command, std::move(words));
    };
    const std::string said = file_.string() + ":1: ";

    const test::CommandRun decided = run("G4XXX");
    ASSERT_EQ(decided.status, 0) << decided.err;
    // Said once, as the manager's decision and a note; no profile of G4XXX.
    EXPECT_EQ(decided.err.find(said + "G4XXX 144 MHz: manager's decision: serial columns read swapped (the "
                               "logger's serial columns)\n"),
              0U)
        << decided.err;
    EXPECT_EQ(decided.err.find(contest.string() + ":"), std::string::npos) << decided.err;
    EXPECT_NE(decided.err.find("0 problems and 1 note said"), std::string::npos) << decided.err;
    const std::vector<test::Row> rows = test::rows(decided.out);
    ASSERT_EQ(rows.size(), 30U);
    for (const test::Row& row : rows) {
        EXPECT_EQ(row.at("status"), "confirmed") << row.at("log") << " " << row.at("note");
        EXPECT_EQ(row.at("note").find("swapped in"), std::string::npos) << row.at("note");
    }
    // Nor in its summary note, nor on its page.
    for (const test::Row& row : test::rows(run("G4XXX", {"--summary"}).out))
        EXPECT_EQ(row.at("note"), "") << row.at("log");
    const fs::path site = folder_.path() / "site";
    ASSERT_EQ(run("G4XXX", {"--report", site.string()}).status, 0);
    const std::string page = test::file_bytes(site / "144" / "G4XXX.html");
    EXPECT_EQ(page.find("Profile"), std::string::npos);
    EXPECT_NE(page.find("serial columns read swapped"), std::string::npos);

    // On a log written right the decision reads it wrong, and no profile
    // reads it back: G4AAA's partners got serials other than its log now
    // says it sent. G4XXX's own profile is drawn as before.
    const test::CommandRun wrong = run("G4AAA");
    ASSERT_EQ(wrong.status, 0) << wrong.err;
    EXPECT_NE(wrong.err.find(contest.string() + ":1: sent and received serials are swapped in 5 of 5 records: "
                             "read swapped\n"),
              std::string::npos)
        << wrong.err;
    // G4AAA's log starts at line 12: nothing of a profile is said there.
    EXPECT_EQ(wrong.err.find(contest.string() + ":12: "), std::string::npos) << wrong.err;
    long lost = 0;
    for (const test::Row& row : test::rows(wrong.out))
        if (row.at("log") == "G4AAA" && row.at("status") == "wrong-serial") ++lost;
    EXPECT_GT(lost, 0) << wrong.out;
}

// The decisions file is read as the rules file is: standard input or a pipe
// to its end, a FIFO or a device refused before it is opened, at most 1 MB,
// nesting measured before the TOML library reads it.
TEST_F(CheckDecisions, TheDecisionsFileIsReadAsTheRulesFileIs) {
    const std::string one = "[[decision]]\ncall = \"G4AAA\"\nband = \"144\"\nline = 11\naction = \"reinstate\"\n"
                            "reason = \"paper log\"\n";
    const test::CommandRun piped = test::run_command(check_command, {"--decisions", "-", fixtures()}, one);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err.find("<stdin>:1: G4AAA 144 MHz line 11: manager's decision: reinstated (paper log)\n"), 0U)
        << piped.err;
    EXPECT_EQ(row_of(piped.out, "G4AAA", "11").at("status"), "confirmed");

    const fs::path fifo = folder_.path() / "fifo.toml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer: an open would wait for one
    const fs::path large = folder_.path() / "large.toml";
    std::ofstream(large) << one << std::string(2u << 20, '#');
    const fs::path deep = folder_.path() / "deep.toml";
    std::ofstream(deep) << one << "x = " << std::string(40, '[');
    const struct {
        std::vector<std::string> words;  // the logs of the test after them
        std::string problem;
    } refused[] = {
        {{"--decisions", fifo.string()}, fifo.string() + ": is a FIFO, not a file"},
        {{"--decisions", "/dev/zero"}, "/dev/zero: is a device, not a file"},
        {{"--decisions", large.string()}, large.string() + ": is larger than any decisions file"},
        {{"--decisions", deep.string()},
         deep.string() + ":7:37: an array nested more than 32 deep (dotted parts, arrays and inline tables); no "
                         "decisions file needs so many"},
        {{"--decisions", "-", "--rules", "-"}, "standard input cannot be both the rules file and the decisions file"},
        {{"--decisions", "-", "-"}, "standard input cannot be both the decisions file and a log"},
        {{"--rules", "-", "--decisions", "-"}, "standard input cannot be both the rules file and the decisions file"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> words = c.words;
        words.push_back(fixtures());
        const test::CommandRun run = test::run_command(check_command, words, one);
        EXPECT_EQ(run.status, 2) << c.problem;
        EXPECT_EQ(run.out, "") << c.problem;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
    }
}

}  // namespace

}  // namespace qrb::cli
