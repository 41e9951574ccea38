// SPDX-License-Identifier: GPL-3.0-or-later
// check --since: only the QSO rows that moved since an earlier run's output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/check.h"
#include "cli/since.h"
#include "tests/support/commandrun.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tsvrows.h"

namespace qrb::cli {

namespace {

namespace fs = std::filesystem;

// Runs the check command over a private copy of the test logs, keeps what it printed, then runs it
// again with --since to see which rows are reported as moved. SetUp fills the logs folder, check()
// appends that folder to the words given, and keep() writes a run's output to the file that
// --since is pointed at. A test calls keep() before it changes the logs, or both runs would see
// the same input. The field order matters: folder_ stands first because the initialisers of logs_
// and earlier_ ask it for its path.
class CheckSince : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(std::string(QRB_TEST_DATA) + "/check"))
            fs::copy_file(entry.path(), logs_ / entry.path().filename());
    }

    test::CommandRun check(std::vector<std::string> words) {
        words.push_back(logs_.string());
        return test::run_command(check_command, std::move(words));
    }

    // This run's output kept as the earlier one.
    void keep(const test::CommandRun& run) { std::ofstream(earlier_) << run.out; }

    test::TempFolder folder_{"qrbsince"};
    fs::path logs_ = [this] {
        fs::create_directories(folder_.path() / "logs");
        return folder_.path() / "logs";
    }();
    // Beside the logs folder, not in it: check() passes that whole folder, and this file is no
    // log.
    fs::path earlier_ = folder_.path() / "earlier.tsv";
};

TEST_F(CheckSince, ARunWithNothingChangedListsNone) {
    keep(check({}));
    const test::CommandRun run = check({"--since", earlier_.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, since_columns() + "\n");
}

// A new log, a decision and a log taken away: exactly the QSOs they moved.
TEST_F(CheckSince, ListsExactlyTheRowsThatMovedWithWhatTheyWere) {
    keep(check({}));
    // The record is the seventh line of this text, hence "ON4FFF 7" below. The temporary stream
    // closes at the end of the statement, so the file is complete before the run reads it.
    std::ofstream(logs_ / "on4fff.edi") << "[REG1TEST;1]\nTDate=20260502;20260503\nPCall=ON4FFF\nPWWLo=JO20AA\n"
                                           "PBand=144 MHz\n[QSORecords;1]\n"
                                           "260502;1451;G4AAA;1;59;010;59;005;;IO91WM;;;N;N;\n[END;]\n";
    fs::remove(logs_ / "pa3eee.edi");
    const fs::path decisions = folder_.path() / "decisions.toml";
    std::ofstream(decisions) << "[[decision]]\ncall = \"G4AAA\"\nband = \"144\"\nline = 11\naction = \"reinstate\"\n"
                                "reason = \"paper log\"\n";
    const test::CommandRun run = check({"--decisions", decisions.string(), "--since", earlier_.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), since_columns());
    std::vector<std::string> moved;
    for (const test::Row& row : test::rows(run.out))
        moved.push_back(row.at("log") + " " + row.at("line") + " " + row.at("status") + " " + row.at("points") +
                        " was " + row.at("was-status") + " " + row.at("was-points"));
    // Compared in order as well as content: by log, then line, with the gone row in its place. A
    // new row has blank was-columns, so "was " + "" + " " + "" ends in two spaces.
    const std::vector<std::string> expected = {
        "G4AAA 11 confirmed 433 was not-in-log 0",  // the decision
        "G4AAA 13 unique 293 was wrong-locator 0",  // PA3EEE's log is gone
        "G4AAA 14 confirmed 338 was unique 338",    // ON4FFF's log came: the same points, a new status
        "G4BBB 13 not-in-log 0 was unique 304",     // ON4FFF's log holds no QSO with G4BBB
        "ON4FFF 7 confirmed 338 was  ",             // a row new since
        "PA3EEE 10 gone 293 was confirmed 293",     // a row gone since, as it was
    };
    EXPECT_EQ(moved, expected) << run.out;
}

TEST_F(CheckSince, AnEarlierFileThatIsNoneIsRefusedBeforeAnyRow) {
    // `what` is the text expected straight after the file's path in the error, so it begins with a
    // colon, and with a line number where one line is to blame.
    const struct {
        std::string text, what;
    } cases[] = {
        {"", ": empty"},
        {"rank\tband\n1\t144\n", ":1: not the QSO rows of qrbtally check"},
        {"log\tband\tfile\tline\ttime\tcall\tlocator\tkm\tstatus\tpoints\tclaimed\tnote\nG4AAA\t144\n",
         ":2: not a QSO row of qrbtally check: 2 fields, not 12"},
        {std::string("log\tband\tfile\tline\ttime\tcall\tlocator\tkm\tstatus\tpoints\tclaimed\tnote\n") + '\0' + "\n",
         ":2: not a text file"},
    };
    for (const auto& c : cases) {
        // Opening the stream again empties the file, so each case stands alone; binary mode keeps
        // the NUL and the newlines as given.
        std::ofstream(earlier_, std::ios::binary) << c.text;
        const test::CommandRun run = check({"--since", earlier_.string()});
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        // rfind from position 0 can match only at the start, so this asks that the error begin
        // with the path.
        EXPECT_EQ(run.err.rfind(earlier_.string() + c.what, 0), 0U) << run.err;
    }
    EXPECT_EQ(check({"--since", (folder_.path() / "none.tsv").string()}).status, 2);
    // earlier_ still holds the last bad text here, yet the error wanted is the one about the two
    // options together.
    const test::CommandRun both = check({"--summary", "--since", earlier_.string()});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--since compares QSO rows"), std::string::npos) << both.err;
}

}  // namespace

}  // namespace qrb::cli
