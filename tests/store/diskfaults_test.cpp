// SPDX-License-Identifier: GPL-3.0-or-later
// Real disk faults met through the save and load prompts.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/filedisk.h"
#include "tests/support/flowrig.h"

namespace qrb::store {

namespace {

namespace fs = std::filesystem;

// Runs in a fresh working directory, so typed names stay short.
class DiskFaults : public ::testing::Test {
protected:
    // The process id in the name keeps two test programs running at once out of each other's
    // files. The subdirectory adir is there to be typed where a file name is wanted.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qrbfaults-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "adir");
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The old directory comes back first, so that the process isn't standing in the one being
        // removed.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path dir_, old_;
};

// A flow rig on the real file system in place of the memory disk. One contact is put in by hand,
// so a save has something to write and a load can be checked against a count of 1.
struct Rig : test::BasicFlowRig<platform::FileDisk> {
    Rig() {
        setup(144, "N");
        home("IO91WM");
        contest.qsocount = 1;
        contest.calltable.set(1, "G4ABC");
        contest.scoresum = 3;
    }
    std::string message() const { return text(25, 1, 37); }
};

TEST_F(DiskFaults, SaveFaultsShowTheirMessageAndTheSavePromptAgain) {
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"nodir/x.dat", "SOMETHING'S WRONG - ERROR  76 "},
        {"/dev/full", "Not enough space on disk"},
        {"adir", "SOMETHING'S WRONG - ERROR  75 "},
        {"a:x.dat", "Illeagal filename"},
    };
    // A new rig for each name, so the beep counted below belongs to that fault alone.
    for (const Case& c : cases) {
        Rig r;
        r.run(record::Step::save_name, std::string(c.name) + "<CR>");
        EXPECT_EQ(r.message().substr(0, std::string(c.message).size()), c.message) << c.name;
        EXPECT_EQ(r.text(23, 2, 15), "Enter Filename:") << c.name;
        EXPECT_EQ(r.speaker.beeps(), 1) << c.name;
        EXPECT_EQ(r.contest.qsocount, 1) << c.name;
    }
}

TEST_F(DiskFaults, AFileAnotherProgramHoldsIsReportedAsLocked) {
    { std::ofstream("held.dat") << "kept"; }
    // An flock lock belongs to the open file, not to the process, so this one also stands against
    // the rig's own opens. It holds until the descriptor is closed.
    const int other = ::open("held.dat", O_RDONLY | O_CLOEXEC);  // another open file: its lock is another's
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    Rig r;
    r.run(record::Step::save_name, "held.dat<CR>");
    EXPECT_EQ(r.message(), "the file is locked by another program");
    EXPECT_EQ(r.text(23, 2, 15), "Enter Filename:");
    r.run(record::Step::load_name, "held.dat<CR>");
    EXPECT_EQ(r.message(), "the file is locked by another program");
    ::close(other);
    // Read after both refusals: a save that emptied the file before it asked for the lock would
    // have lost the word.
    std::ifstream in("held.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

TEST_F(DiskFaults, MissingFileThenTheRightNameLoads) {
    Rig saver;
    saver.run(record::Step::save_name, "Contest.dat<CR><IDLE>");  // typed in any case, created as typed
    ASSERT_TRUE(fs::exists("CONTEST.DAT"));

    Rig r;
    r.run(record::Step::load_name, "missing.dat<CR>");
    EXPECT_EQ(r.message().substr(0, 13), "Can't find it");
    // The same rig goes on after the failed load, so the fault must leave nothing behind that
    // spoils the next one.
    r.run(record::Step::load_name, "contest.dat<CR>");
    EXPECT_EQ(r.contest.calltable[1], "G4ABC");
    // One contact was loaded, so the next to be typed is number 2.
    EXPECT_EQ(r.text(7, 72, 4), "   2");
}

TEST_F(DiskFaults, LoadFindsAFileWhoseNameIsInLowerCase) {
    {
        Rig saver;
        saver.run(record::Step::save_name, "x.dat<CR><IDLE>");
    }
    fs::create_directories("logs");
    // Only the lower-case name is left on disk, while the contest will hold the name in upper
    // case. Load and save both have to find the one from the other.
    fs::rename("X.DAT", "logs/contest.dat");
    Rig r;
    r.run(record::Step::load_name, "logs/contest.dat<CR>");
    EXPECT_EQ(r.contest.datafile, "LOGS/CONTEST.DAT");
    EXPECT_EQ(r.contest.qsocount, 1);
    // F2 writes it back to the same file, not to a new upper-case one.
    r.run(record::Step::another, "<F2><IDLE>");
    EXPECT_FALSE(fs::exists("LOGS"));
    EXPECT_TRUE(fs::exists("logs/contest.dat"));
}

}  // namespace

}  // namespace qrb::store
