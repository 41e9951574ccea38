// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/store.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/accept.h"
#include "cli/check.h"
#include "tests/support/commandrun.h"
#include "tests/support/tempfolder.h"

namespace qrb::intake {

namespace {

// Checks how submitted contest logs are stored, replaced, withdrawn and refused, mostly through
// the accept and check commands and partly through the Store class itself. The log builder makes
// the text of a log, the accept wrapper feeds it to the command as a file or as standard input,
// and the list helper then reopens the store to see what really reached the disk. The tests work
// in temporary folders and share no store. The last two tests fork child processes, which open the
// store for themselves, and wait for them before reading it.
std::string log_of(const std::string& call, int records) {
    std::string text = "[REG1TEST;1]\nTDate=20260502;20260502\nPCall=" + call +
                       "\nPWWLo=IO91WM\nPSect=SO\nPBand=144 MHz\n[QSORecords;" + std::to_string(records) + "]\n";
    for (int n = 1; n <= records; ++n) {
        char serial[8];
        // The number is padded to three digits, so record 7 gets 007; the buffer has room for the
        // digits and the closing zero at the record counts used here.
        std::snprintf(serial, sizeof serial, "%03d", n);
        // The remainder keeps the minutes below 50, so the time stays a valid four-digit one:
        // record 1 is at 1401 and record 50 at 1400. The call letter comes round again after 20
        // records, so records 1 and 21 both name G4BBB, and a log of more than 20 records holds
        // repeated calls.
        text += "260502;" + std::to_string(1400 + n % 50) + ";G4B" + static_cast<char>('A' + n % 20) + "B;1;59;" + serial +
                ";59;001;;JO01AA;57;;;;\n";
    }
    return text + "[END;" + call + "]\n";
}

void write_file(const std::filesystem::path& path, const std::string& text, long long mtime) {
    // The unnamed stream is closed at the end of this statement. That must come before the times
    // are set, because a later flush would put the current time back on the file.
    std::ofstream(path, std::ios::binary) << text;
    const utimbuf times{static_cast<time_t>(mtime), static_cast<time_t>(mtime)};
    ::utime(path.c_str(), &times);
}

// The words are the command's arguments without a program name, and the input is what it reads
// when a word is "-". In these tests status 0 means stored without remark, 1 stored with a remark,
// and 2 refused.
test::CommandRun accept(std::vector<std::string> words, const std::string& input = "") {
    return test::run_command(cli::accept_command, std::move(words), input);
}

std::vector<Received> listed(const std::string& path) {
    std::string why;
    const std::unique_ptr<Store> store = Store::open(path, why);
    // This cannot be an ASSERT, which needs a function returning void. A store that does not open
    // is recorded as a failure and gives an empty list, so a caller should assert the size before
    // it indexes.
    EXPECT_TRUE(store) << why;
    if (!store) return {};
    std::vector<Received> all = store->list(why);
    EXPECT_EQ(why, "");
    return all;
}

}  // namespace

TEST(SubmissionStore, TheLastReceivedCountsWhateverTheFilesTimesSay) {
    const test::TempFolder folder("qrbstore");
    const std::string store = (folder.path() / "contest.db").string();
    const std::filesystem::path whole = folder.path() / "whole.edi";
    const std::filesystem::path partial = folder.path() / "partial.edi";
    // The partial file is received last but says it was written long before.
    write_file(whole, log_of("G4AAA", 5), 2'000'000'000);
    // As Unix times the two values lie in 2001 and 2033, so going by the file times would pick the
    // whole log, while going by arrival picks this one.
    write_file(partial, log_of("G4AAA", 2), 1'000'000'000);
    EXPECT_EQ(accept({"--store", store, whole.string()}).status, 0);
    const test::CommandRun second = accept({"--store", store, partial.string()});
    // Status 1 does not mean refused here: the log is stored as submission 2, and the remark is
    // about the drop from 5 QSOs to 2.
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.out.find("replaces the one received before, which held 5 QSOs to its 2"), std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("stored as submission 2\n"), std::string::npos);

    std::vector<Received> all = listed(store);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0].counts);
    EXPECT_TRUE(all[1].counts);
    EXPECT_EQ(all[1].submission.bytes, log_of("G4AAA", 2));  // kept whole
    // The stored reply ends just before the line that names the submission number. The check above
    // for that line matters, since without it the search would fail and the whole output would be
    // compared.
    EXPECT_EQ(all[1].submission.reply, second.out.substr(0, second.out.find("stored as")));  // with its reply
    // check --store checks the one that counts.
    const test::CommandRun checked = test::run_command(cli::check_command, {"--store", store});
    EXPECT_NE(checked.out.find("partial.edi (submission 2)"), std::string::npos) << checked.out << checked.err;
    EXPECT_EQ(checked.out.find("whole.edi"), std::string::npos);

    // Withdrawn, the one before counts again; --list says which is which.
    EXPECT_EQ(accept({"--store", store, "--withdraw", "2"}).status, 0);
    // There is no submission 9, so withdrawing it fails with status 2 and must leave the other two
    // as they are.
    EXPECT_EQ(accept({"--store", store, "--withdraw", "9"}).status, 2);
    const test::CommandRun list = accept({"--store", store, "--list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("1\tG4AAA\t144\tSO\t5\t\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\tcounted\t" + whole.string() + "\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\twithdrawn\t" + partial.string() + "\n"), std::string::npos) << list.out;

    // A refused log is not stored.
    EXPECT_EQ(accept({"--store", store, "-"}, "hello\n").status, 2);
    // Still two: the refused text added nothing, and the withdrawn submission stays in the list
    // rather than being deleted.
    EXPECT_EQ(listed(store).size(), 2u);
}

TEST(SubmissionStore, ALateLogIsACheckLogAndOneAfterTheLastDeadlineIsRefused) {
    const test::TempFolder folder("qrbstore");
    const std::string store = (folder.path() / "contest.db").string();
    const std::string late = (folder.path() / "late.toml").string();
    const std::string closed = (folder.path() / "closed.toml").string();
    const std::string open = (folder.path() / "open.toml").string();
    // The deadlines lie far to either side of the present, so the outcome does not hang on when
    // the test runs: here the check-log date has passed and the last one has not. The closed rules
    // have both behind them, and the open rules have the check-log date ahead and no last date.
    std::ofstream(late) << "[deadlines]\ncheck-log = 2001-01-01T00:00:00Z\nlast = 2099-01-01T00:00:00Z\n";
    std::ofstream(closed) << "[deadlines]\ncheck-log = 2001-01-01T00:00:00Z\nlast = 2001-01-02T00:00:00Z\n";
    std::ofstream(open) << "[deadlines]\ncheck-log = 2099-01-01T00:00:00Z\n";

    const test::CommandRun in_time = accept({"--rules", open, "--store", store, "-"}, log_of("G4AAA", 3));
    EXPECT_EQ(in_time.status, 0) << in_time.out;
    const test::CommandRun checklog = accept({"--rules", late, "--store", store, "-"}, log_of("G4CCC", 3));
    EXPECT_EQ(checklog.status, 1);
    EXPECT_NE(checklog.out.find(", after the deadline (20010101 0000): accepted as a check log"), std::string::npos)
        << checklog.out;
    const test::CommandRun refused = accept({"--rules", closed, "--store", store, "-"}, log_of("G4DDD", 3));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find(", after the last deadline (20010102 0000): refused"), std::string::npos) << refused.out;
    const std::vector<Received> all = listed(store);
    ASSERT_EQ(all.size(), 2u);  // the refused one is not stored
    EXPECT_FALSE(all[0].submission.check_log);
    EXPECT_TRUE(all[1].submission.check_log);
    // check --store ranks the one in time and checks the late one unranked.
    const test::CommandRun summary = test::run_command(cli::check_command, {"--summary", "--store", store});
    // A summary row starts with the rank and the band. Rank 1 on 144 must be there and rank 2 must
    // not, while G4CCC still appears, so the late log is listed without taking a place.
    EXPECT_NE(summary.out.find("\n1\t144\t"), std::string::npos) << summary.out;
    EXPECT_NE(summary.out.find("\tG4CCC\t"), std::string::npos) << summary.out;
    EXPECT_EQ(summary.out.find("\n2\t144\t"), std::string::npos) << summary.out;
}

TEST(SubmissionStore, WhatIsNoStoreIsRefusedAndLeftAsItIs) {
    const test::TempFolder folder("qrbstore");
    const std::filesystem::path text = folder.path() / "notes.txt";
    std::ofstream(text) << "not a database\n";
    const std::filesystem::path other = folder.path() / "other.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
        // Creating a table makes SQLite write a real database file, one that is valid but lacks
        // what a store holds. It is closed before the command runs, so the bytes compared later
        // are final.
        sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // A store whose first page is overwritten after the file's header.
    const std::filesystem::path damaged = folder.path() / "damaged.db";
    // The log has repeated calls, so a remark is allowed; either status up to 1 means that the
    // store now exists with a submission in it.
    ASSERT_LE(accept({"--store", damaged.string(), "-"}, log_of("G4AAA", 40)).status, 1);
    {
        // Opening for both reading and writing keeps the existing contents; opening for output
        // alone would empty the file.
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // An SQLite file begins with a header of 100 bytes. Leaving it whole and overwriting bytes
        // 100 to 399 gives a file that still looks like a database but whose first page cannot be
        // read.
        file.seekp(100);
        const std::string junk(300, '\x55');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    struct Case {
        std::filesystem::path path;
        const char* said;
    };
    for (const Case& c : std::vector<Case>{{text, "is not a store of submissions"},
                                           {other, "is a database of another program"},
                                           {damaged, "is damaged"}}) {
        const std::string before = test::file_bytes(c.path);
        const test::CommandRun run = accept({"--store", c.path.string(), "-"}, log_of("G4BBB", 1));
        EXPECT_EQ(run.status, 2) << c.path;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.path << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out.substr(0, 200);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
        EXPECT_TRUE(test::file_bytes(c.path) == before) << c.path << " was changed";
    }
}

TEST(SubmissionStore, TwoRunsAtOnceLoseNothing) {
    const test::TempFolder folder("qrbstore");
    const std::string store = (folder.path() / "contest.db").string();
    const std::filesystem::path log = folder.path() / "log.edi";
    write_file(log, log_of("G4AAA", 3), 1'000'000'000);
    constexpr int each = 15;
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::FILE* sink = std::fopen("/dev/null", "w");
            int failed = 0;
            for (int n = 0; n < each; ++n) {
                // The argument pointers point into these strings, so both vectors are built afresh
                // for a run and outlive the call.
                std::vector<std::string> words = {"--store", store, log.string()};
                std::vector<char*> argv;
                argv.reserve(words.size());
                for (std::string& w : words) argv.push_back(w.data());
                // Sending the same log again must also give 0, since nothing is lost by the
                // replacement. The count of failures is at most 15, which fits in an exit status.
                failed += cli::accept_command(static_cast<int>(argv.size()), argv.data(), stdin, sink, sink) != 0;
            }
            // Leaving with _exit keeps the child from returning into the test runner and from
            // flushing output buffers copied from the parent.
            _exit(failed);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::vector<Received> all = listed(store);
    EXPECT_EQ(all.size(), 2u * each);
    for (std::size_t n = 0; n < all.size(); ++n) {
        // The numbers must run from 1 to 30 without a gap or a repeat, whichever process stored
        // which, and just the last of them counts.
        EXPECT_EQ(all[n].id, static_cast<long>(n) + 1);
        EXPECT_EQ(all[n].counts, n + 1 == all.size());
        EXPECT_EQ(all[n].submission.bytes, log_of("G4AAA", 3));
    }
}

TEST(SubmissionStore, AKillInTheMiddleLeavesNoHalfSubmission) {
    const test::TempFolder folder("qrbstore");
    const std::string store = (folder.path() / "contest.db").string();
    ASSERT_EQ(accept({"--store", store, "-"}, log_of("G4AAA", 3)).status, 0);
    for (int round = 0; round < 3; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string why;
            const std::unique_ptr<Store> opened = Store::open(store, why);
            // The codes 3 and 4 mark a store that did not open and an add that came back. Both are
            // ordinary exits, so the parent's demand for death by SIGKILL fails on either.
            if (!opened) _exit(3);
            // Killed with the rows written and the transaction not ended.
            opened->add({{"killed.edi", log_of("G4KKK", 2), "G4KKK", 144, "SO", 2, "", "", false}},
                        [](const std::vector<long>&) { return std::string("reply"); }, why,
                        [] { std::raise(SIGKILL); });
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::vector<Received> all = listed(store);
        // Reopening after the kill must show the first submission alone. With three rounds on the
        // same store, anything left behind by one would show up in this count.
        ASSERT_EQ(all.size(), 1u) << round;
        EXPECT_EQ(all[0].submission.call, "G4AAA");
    }
    // The store goes on: the next submission is stored whole.
    EXPECT_EQ(accept({"--store", store, "-"}, log_of("G4CCC", 1)).status, 0);
    EXPECT_EQ(listed(store).size(), 2u);
}

}  // namespace qrb::intake
