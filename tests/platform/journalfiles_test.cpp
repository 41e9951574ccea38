// SPDX-License-Identifier: GPL-3.0-or-later
// The file operations of the crash journal and of a file set aside, on the
// real file system: adding to a file flushed, removing, setting aside under
// a new name, and telling a plain file from a device.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/filedisk.h"
#include "tests/platform/faultof.h"
#include "tests/support/tempfolder.h"

namespace qrb::platform {

namespace {

namespace fs = std::filesystem;

// Runs FileDisk against real files in a temporary folder, replacing single system calls where a
// count or a failure is wanted. Appends must create, extend and flush a file, and refuse links,
// FIFOs and files of another owner. Setting aside renames to a free name, and plain_file tells
// files and unused names from devices. Faults are compared as numbers through fault_of, where 0
// means none was raised.
TEST(JournalFiles, AppendMakesTheFileAndAddsToItFlushed) {
    test::TempFolder dir("qrbappend");
    FileCalls calls = system_file_calls();
    int syncs = 0;
    // Counts the call and passes it on, so the data is still really flushed.
    calls.fsync = [&](int fd) {
        ++syncs;
        return ::fsync(fd);
    };
    FileDisk disk(calls);
    const std::string name = (dir.path() / "J.JNL").string();
    disk.append(name, "one\n");
    disk.append(name, "two\n");
    EXPECT_EQ(test::file_bytes(name), "one\ntwo\n");
    // The first append syncs the file and its directory, the second the file alone: 2 + 1 = 3.
    EXPECT_EQ(syncs, 3) << "each addition, and the directory of the new name";
}

TEST(JournalFiles, AppendRefusesWhatIsNotAFileOfThisUsersOwn) {
    test::TempFolder dir("qrbappend");
    FileDisk disk;
    const fs::path target = dir.path() / "target";
    std::ofstream(target) << "theirs";
    fs::create_symlink(target, dir.path() / "LINK.JNL");
    EXPECT_NE(fault_of([&] { disk.append((dir.path() / "LINK.JNL").string(), "x\n"); }), 0);
    EXPECT_EQ(test::file_bytes(target), "theirs") << "a link is not followed";
    ::mkfifo((dir.path() / "FIFO.JNL").c_str(), 0600);
    // Nobody reads this FIFO, so an open for writing that blocked would hang the test here.
    EXPECT_NE(fault_of([&] { disk.append((dir.path() / "FIFO.JNL").string(), "x\n"); }), 0) << "and at once";
    // Giving a file away takes root, so other users skip this case.
    if (::geteuid() == 0) {
        const fs::path other = dir.path() / "OTHER.JNL";
        std::ofstream(other) << "";
        ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
        EXPECT_EQ(fault_of([&] { disk.append(other.string(), "x\n"); }), 75);
    }
}

TEST(JournalFiles, AFullDiskIsTheDiskFullCode) {
    test::TempFolder dir("qrbappend");
    FileCalls calls = system_file_calls();
    // The file is still opened for real; the write alone reports a full disk.
    calls.write = [](int, const char*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    FileDisk disk(calls);
    EXPECT_EQ(fault_of([&] { disk.append((dir.path() / "J.JNL").string(), "x\n"); }), 61);
}

TEST(JournalFiles, SetAsideTakesANewNameAndReplacesNothing) {
    test::TempFolder dir("qrbaside");
    FileDisk disk;
    const std::string name = (dir.path() / "LOG.DAT.QSO").string();
    std::ofstream(name) << "first";
    EXPECT_EQ(disk.set_aside(name), name + ".BAD");
    std::ofstream(name) << "second";
    // ".BAD" is taken by the first file, so the second gets the next free name and both contents
    // survive.
    EXPECT_EQ(disk.set_aside(name), name + ".BAD2");
    EXPECT_EQ(test::file_bytes(name + ".BAD"), "first");
    EXPECT_EQ(test::file_bytes(name + ".BAD2"), "second");
    EXPECT_FALSE(fs::exists(name));
    // Both files have been moved away, so nothing is left under this name; unlike remove,
    // set_aside treats that as a fault.
    EXPECT_EQ(fault_of([&] { disk.set_aside(name); }), 53);
    // Removing: a name that is not there is no fault.
    disk.remove(name + ".BAD");
    EXPECT_FALSE(fs::exists(name + ".BAD"));
    EXPECT_EQ(fault_of([&] { disk.remove(name + ".BAD"); }), 0);
}

TEST(JournalFiles, APlainFileOrANewNameIsOneTheProgramsFilesLieBeside) {
    test::TempFolder dir("qrbplain");
    FileDisk disk;
    std::ofstream(dir.path() / "LOG.DAT") << "x";
    EXPECT_TRUE(disk.plain_file((dir.path() / "LOG.DAT").string()));
    // This name does not exist, and asking about it is enough: a file yet to be made counts as
    // plain.
    EXPECT_TRUE(disk.plain_file((dir.path() / "NEW.DAT").string()));
    EXPECT_FALSE(disk.plain_file("/dev/null"));
}

}  // namespace

}  // namespace qrb::platform
