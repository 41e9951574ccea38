// SPDX-License-Identifier: GPL-3.0-or-later
// The data files on the real file system: names as the operator types them,
// faults as error codes, and saves that never destroy the last good file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/errcodes.h"
#include "platform/faults.h"
#include "platform/filedisk.h"
#include "platform/savecopy.h"
#include "tests/platform/faultof.h"

namespace qrb::platform {

namespace fs = std::filesystem;

namespace {

std::string content_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A scratch directory that is also the working directory, so that relative
// names are tried as the operator types them.
class FileDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qrbfiledisk-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        before = fs::current_path();
        fs::current_path(dir);
        fs::create_directory(dir / "logs");
    }
    void TearDown() override {
        fs::current_path(before);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // The names in a directory, to see that no temporary file is left.
    static std::vector<std::string> names_in(const fs::path& where) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir, before;
    FileDisk disk;
};

TEST_F(FileDiskTest, FaultsBecomeTheCodesTheRecoveryShows) {
    write_file("logs/contest.dat", "x");
    const struct {
        std::string name;
        bool write;
        int code;
    } cases[] = {
        {"MISSING.DAT", false, 53},
        {"NODIR/CONTEST.DAT", false, 76},
        {"NODIR/CONTEST.DAT", true, 76},
        {"LOGS/CONTEST.DAT/X", true, 76},  // a file used as a directory
        {"LOGS", false, 75},
        {"LOGS", true, 75},
        {"LOGS/", true, 75},
        {"/", false, 75},
        {"/dev/full", true, 61},
        {std::string(300, 'N'), false, 64},
        {std::string(300, 'N'), true, 64},
        {"", true, 64},
        {"", false, 64},
        {"BAD\tNAME", true, 64},
        {"A:CONTEST.DAT", true, 64},  // drive letters mean nothing here
        {"c:\\CONTEST.DAT", false, 64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fault_of([&] { c.write ? disk.replace(c.name, "bytes") : (void)disk.read_all(c.name); }), c.code)
            << c.name.substr(0, 40) << (c.write ? " (write)" : " (read)");
    }
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"logs"}));
    EXPECT_EQ(content_of("logs/contest.dat"), "x");
}

TEST_F(FileDiskTest, TypedNamesFindFilesWhateverTheirCase) {
    fs::create_directory("logs/Old");
    write_file("logs/Old/contest.dat", "lower");
    EXPECT_EQ(disk.read_all("LOGS/OLD/CONTEST.DAT"), "lower");
    EXPECT_EQ(disk.read_all("LOGS\\OLD\\CONTEST.DAT"), "lower");  // DOS separators
    EXPECT_EQ(disk.read_all((dir / "LOGS/OLD/CONTEST.DAT").string()), "lower");  // absolute
    EXPECT_EQ(disk.read_all("./LOGS//OLD/../OLD/CONTEST.DAT"), "lower");
    disk.replace("LOGS/OLD/CONTEST.DAT", "new");
    EXPECT_EQ(content_of("logs/Old/contest.dat"), "new");
    EXPECT_EQ(names_in("logs/Old"), (std::vector<std::string>{"contest.dat"}));

    // An exact match wins over one that differs only in case.
    write_file("logs/CONTEST.DAT", "upper");
    write_file("logs/contest.dat", "lower");
    write_file("logs/Contest.dat", "mixed");
    EXPECT_EQ(disk.read_all("LOGS/CONTEST.DAT"), "upper");
    EXPECT_EQ(disk.read_all("LOGS/Contest.dat"), "mixed");
    fs::remove("logs/CONTEST.DAT");
    EXPECT_EQ(disk.read_all("LOGS/CONTEST.DAT"), "mixed");  // the first in byte order of the others

    // A new file takes the name as typed, in the directory found.
    disk.replace("LOGS/OLD/NEW.DAT", "fresh");
    EXPECT_EQ(content_of("logs/Old/NEW.DAT"), "fresh");
    // CP437 names become UTF-8: 0x82 is e acute, 0xE1 sharp s.
    disk.replace("CAF\x82\xe1.DAT", "cp437");
    EXPECT_EQ(content_of("CAF\xc3\xa9\xc3\x9f.DAT"), "cp437");
    EXPECT_EQ(disk.read_all("CAF\x82\xe1.DAT"), "cp437");
}

TEST_F(FileDiskTest, ASaveReplacesTheWholeFileAndKeepsItsPermissions) {
    write_file("logs/contest.dat", std::string(5000, 'o'));
    fs::permissions("logs/contest.dat", fs::perms(0640));
    disk.replace("LOGS/CONTEST.DAT", "short\r\n");
    EXPECT_EQ(content_of("logs/contest.dat"), "short\r\n");
    EXPECT_EQ(fs::status("logs/contest.dat").permissions(), fs::perms(0640));
    EXPECT_EQ(names_in("logs"), (std::vector<std::string>{"contest.dat"}));

    // A new file gets the usual permissions of a created file.
    const mode_t mask = ::umask(022);
    disk.replace("NEW.DAT", "");
    ::umask(mask);
    EXPECT_EQ(fs::status("NEW.DAT").permissions(), fs::perms(0644));
    EXPECT_EQ(content_of("NEW.DAT"), "");
}

TEST_F(FileDiskTest, ASymbolicLinkStaysALinkToTheSavedFile) {
    write_file("logs/real.dat", "old");
    fs::create_symlink("logs/real.dat", "link.dat");
    fs::create_symlink("logs/notyet.dat", "dangling.dat");
    disk.replace("LINK.DAT", "new");
    disk.replace("DANGLING.DAT", "made");
    EXPECT_TRUE(fs::is_symlink("link.dat"));
    EXPECT_EQ(content_of("logs/real.dat"), "new");
    EXPECT_TRUE(fs::is_symlink("dangling.dat"));
    EXPECT_EQ(content_of("logs/notyet.dat"), "made");
    fs::create_symlink("loop.dat", "loop.dat");
    EXPECT_EQ(fault_of([&] { disk.replace("LOOP.DAT", "x"); }), 76);
}

TEST_F(FileDiskTest, DevicesAreWrittenInPlace) {
    disk.replace("/dev/null", "anything");
    EXPECT_EQ(fault_of([&] { disk.replace("/DEV/FULL", "anything"); }), 61);
}

// A load reads regular files only: anything else could make it wait for
// ever, or read the operator's keys.
TEST_F(FileDiskTest, ALoadOfAnythingButAFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo("pipe.dat", 0644), 0);
    const int writer = ::open("pipe.dat", O_RDWR | O_NONBLOCK);  // a writer that stays
    ASSERT_GE(writer, 0);
    for (const char* name : {"PIPE.DAT", "/dev/null", "/dev/zero", "/dev/tty"}) {
        if (!fs::exists(name) && std::string(name) != "PIPE.DAT") continue;
        EXPECT_EQ(fault_of([&] { (void)disk.read_all(name); }), 75) << name;
    }
    ::close(writer);
}

// A data file named after a FIFO is written to whoever reads it, but never
// waited on for longer than the time limit.
TEST_F(FileDiskTest, ASaveToADeviceThatTakesNothingFaultsInTime) {
    ASSERT_EQ(::mkfifo("pipe.dat", 0644), 0);
    FileDisk quick(system_file_calls(), std::chrono::milliseconds(200));
    EXPECT_EQ(fault_of([&] { quick.replace("PIPE.DAT", "x"); }), 71) << "nobody reads it";
    const int reader = ::open("pipe.dat", O_RDONLY | O_NONBLOCK);  // reads nothing
    ASSERT_GE(reader, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fault_of([&] { quick.replace("PIPE.DAT", std::string(1 << 20, 'x')); }), 57);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ::close(reader);
}

TEST_F(FileDiskTest, AReadOnlyFileIsNotReplaced) {
    write_file("logs/contest.dat", "kept");
    fs::permissions("logs/contest.dat", fs::perms(0444));
    EXPECT_EQ(fault_of([&] { disk.replace("LOGS/CONTEST.DAT", "lost"); }), 75);
    EXPECT_EQ(content_of("logs/contest.dat"), "kept");
    EXPECT_EQ(disk.read_all("LOGS/CONTEST.DAT"), "kept");
}

TEST_F(FileDiskTest, AFileInADirectoryThatTakesNoNewFilesIsWrittenInPlace) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may create files in any directory";
    write_file("logs/contest.dat", "old");
    fs::permissions("logs", fs::perms(0555));
    disk.replace("LOGS/CONTEST.DAT", "new");
    EXPECT_EQ(content_of("logs/contest.dat"), "new");
    EXPECT_EQ(fault_of([&] { disk.replace("LOGS/OTHER.DAT", "x"); }), 70);
    fs::permissions("logs", fs::perms(0755));
}

// Calls that fail at one point of a save, as a disk that fills or fails.
struct FailingCalls {
    enum class At { create, write, sync, rename, reserve } at;
    int error;
    FileCalls calls() const {
        FileCalls calls = system_file_calls();
        const int err = error;
        switch (at) {
        case At::create:
            calls.open = [err](const char*, int, mode_t) { return errno = err, -1; };
            break;
        case At::write:  // half of it reaches the disk, then the disk is full
            calls.write = [err](int fd, const char* data, size_t size) -> ssize_t {
                if (size > 1) return ::write(fd, data, size / 2);
                return errno = err, -1;
            };
            break;
        case At::sync:
            calls.fsync = [err](int) { return errno = err, -1; };
            break;
        case At::rename:  // the file is not replaced; the copy of an in-place write is still made
            calls.rename = [err](const char* from, const char* to) {
                return std::string_view(to).ends_with(".copy") ? ::rename(from, to) : (errno = err, -1);
            };
            break;
        case At::reserve:
            calls.reserve = [err](int, off_t) { return err; };
            break;
        }
        return calls;
    }
};

TEST_F(FileDiskTest, AFailedSaveLeavesTheLastGoodFile) {
    using At = FailingCalls::At;
    const struct {
        FailingCalls failing;
        int code;
    } cases[] = {
        {{At::create, EROFS}, 70}, {{At::create, EMFILE}, 67}, {{At::write, ENOSPC}, 61},
        {{At::write, EDQUOT}, 61}, {{At::write, EIO}, 57},     {{At::sync, EIO}, 57},
        {{At::rename, EIO}, 57},
    };
    const std::string good = " 51.0625 \r\n-.125 \r\n 0 \r\n";
    write_file("logs/contest.dat", good);
    for (const auto& c : cases) {
        FileDisk failing(c.failing.calls());
        EXPECT_EQ(fault_of([&] { failing.replace("LOGS/CONTEST.DAT", std::string(100000, 'n')); }), c.code);
        EXPECT_EQ(content_of("logs/contest.dat"), good);
        EXPECT_EQ(names_in("logs"), (std::vector<std::string>{"contest.dat"})) << "a temporary file is left";
        // A new file that fails leaves no file behind either.
        EXPECT_EQ(fault_of([&] { failing.replace("LOGS/NEW.DAT", "x"); }), c.code);
        EXPECT_FALSE(fs::exists("logs/NEW.DAT"));
    }
}

TEST_F(FileDiskTest, AFileThatCannotBeReplacedIsWrittenInPlace) {
    // Another's file in a sticky directory, or a file mounted on its own,
    // refuses the rename; it is written in place.
    for (const int error : {EPERM, EBUSY, EXDEV}) {
        write_file("logs/contest.dat", "old");
        FileDisk failing(FailingCalls{FailingCalls::At::rename, error}.calls());
        failing.replace("LOGS/CONTEST.DAT", "new content");
        EXPECT_EQ(content_of("logs/contest.dat"), "new content") << error;
        EXPECT_EQ(names_in("logs"), (std::vector<std::string>{"contest.dat"})) << error;
    }
}

TEST_F(FileDiskTest, AFileWithTwoNamesShowsTheSaveUnderBoth) {
    write_file("logs/contest.dat", "old");
    fs::create_hard_link("logs/contest.dat", "backup.dat");
    disk.replace("LOGS/CONTEST.DAT", "new");
    EXPECT_EQ(content_of("logs/contest.dat"), "new");
    EXPECT_EQ(content_of("backup.dat"), "new");
    disk.replace("LOGS/CONTEST.DAT", "longer content");
    EXPECT_EQ(content_of("backup.dat"), "longer content");
    disk.replace("LOGS/CONTEST.DAT", "cut");
    EXPECT_EQ(content_of("backup.dat"), "cut") << "no trace of the longer old content";
}

// Written in place (other names, or a rename refused), a save first reserves
// room for the whole new content: without it the old file stays as it was.
TEST_F(FileDiskTest, AFileWrittenInPlaceIsKeptWhenTheDiskHasNoRoom) {
    using At = FailingCalls::At;
    const std::string good = " 51.0625 \r\n-.125 \r\n 0 \r\n";
    write_file("logs/contest.dat", good);
    fs::create_hard_link("logs/contest.dat", "backup.dat");
    for (const int error : {ENOSPC, EDQUOT, EFBIG}) {
        FileDisk full(FailingCalls{At::reserve, error}.calls());
        EXPECT_EQ(fault_of([&] { full.replace("LOGS/CONTEST.DAT", std::string(100000, 'n')); }), 61) << error;
        EXPECT_EQ(content_of("logs/contest.dat"), good);
    }
    fs::remove("backup.dat");
    FileCalls refusing = FailingCalls{At::rename, EXDEV}.calls();
    refusing.reserve = FailingCalls{At::reserve, ENOSPC}.calls().reserve;
    FileDisk full(refusing);
    EXPECT_EQ(fault_of([&] { full.replace("LOGS/CONTEST.DAT", std::string(100000, 'n')); }), 61);
    EXPECT_EQ(content_of("logs/contest.dat"), good);
    EXPECT_EQ(names_in("logs"), (std::vector<std::string>{"contest.dat"}));
}

// An in-place write cut off part way (here by a device that fails; the kill
// test in tests/faults does it with SIGKILL) leaves a copy of the whole new
// content, beside the file or, where its directory takes no new files, in a
// spare place; the next load of the name finishes the write from the copy.
TEST_F(FileDiskTest, ALoadFinishesAnInPlaceWriteThatWasCutOff) {
    const std::string old_bytes(3000, 'o'), new_bytes(2000, 'n');
    fs::create_directory("spare");
    const std::vector<std::string> spare{(dir / "spare").string()};
    for (const bool linked : {true, false}) {
        write_file("logs/contest.dat", old_bytes);
        if (linked) fs::create_hard_link("logs/contest.dat", "backup.dat");
        struct stat target {};
        ASSERT_EQ(::stat("logs/contest.dat", &target), 0);
        FileCalls calls = system_file_calls();
        int writes = 0;  // to the file itself: the first takes half, then the device fails
        calls.write = [&](int fd, const char* data, size_t size) -> ssize_t {
            struct stat st {};
            if (::fstat(fd, &st) != 0 || st.st_ino != target.st_ino) return ::write(fd, data, size);
            if (writes++ == 0) return ::write(fd, data, size / 2);
            return errno = EIO, -1;
        };
        if (!linked) {  // a directory that takes no new files
            calls.open = [](const char* path, int flags, mode_t mode) {
                if ((flags & O_CREAT) != 0 && std::string_view(path).starts_with("logs/")) return errno = EACCES, -1;
                return ::open(path, flags, mode);
            };
        }
        FileDisk cut(calls, default_device_limit, spare);
        EXPECT_EQ(fault_of([&] { cut.replace("LOGS/CONTEST.DAT", new_bytes); }), 57);
        const std::string mixed = content_of("logs/contest.dat");
        EXPECT_NE(mixed, old_bytes);
        EXPECT_NE(mixed, new_bytes);
        const std::vector<std::string> copies = names_in(linked ? "logs" : "spare");
        EXPECT_EQ(std::count_if(copies.begin(), copies.end(), [](const std::string& n) { return n.ends_with(".copy"); }),
                  1) << "no copy";

        FileDisk loader(system_file_calls(), default_device_limit, spare);
        EXPECT_EQ(loader.read_all("LOGS/CONTEST.DAT"), new_bytes) << linked;
        EXPECT_TRUE(loader.read_finished_save());
        EXPECT_EQ(content_of("logs/contest.dat"), new_bytes);
        if (linked) {
            EXPECT_EQ(content_of("backup.dat"), new_bytes);
        }
        EXPECT_EQ(names_in("logs"), (std::vector<std::string>{"contest.dat"}));
        EXPECT_TRUE(names_in("spare").empty());
        EXPECT_EQ(loader.read_all("LOGS/CONTEST.DAT"), new_bytes);
        EXPECT_FALSE(loader.read_finished_save()) << "said again";
        fs::remove("backup.dat");
    }
}

// Only a copy that is this user's own regular file finishes a write: one
// planted under its name in a shared place, as a link or as another user's
// file, is left as it is, and the file loads as it stands.
TEST_F(FileDiskTest, ALoadTakesNoCopyAnotherUserPlanted) {
    fs::create_directory("spare");
    const std::string spare = (dir / "spare").string();
    write_file("logs/contest.dat", "the file");
    write_file("planted.dat", "planted");
    const int fd = ::open("logs/contest.dat", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const FileIdentity file = identity_of(fd);
    ::close(fd);
    const fs::path planted = dir / "planted.dat";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> plant;
        bool taken, as_root;  // as_root: only root can give a file away
    } cases[] = {
        {"this user's own copy", [](const fs::path&) {}, true, false},
        {"a link",
         [&](const fs::path& copy) {
             fs::remove(copy);
             fs::create_symlink(planted, copy);
         },
         false, false},
        {"another user's file", [](const fs::path& copy) { ASSERT_EQ(::chown(copy.c_str(), 65534, 65534), 0); }, false,
         true},
    };
    for (const auto& c : cases) {
        if (c.as_root && ::geteuid() != 0) continue;
        write_file("logs/contest.dat", "the file");
        const fs::path copy = write_copy(system_file_calls(), spare, {}, file, "the copy", default_device_limit);
        c.plant(copy);
        FileDisk loader(system_file_calls(), default_device_limit, {spare});
        EXPECT_EQ(loader.read_all("LOGS/CONTEST.DAT"), c.taken ? "the copy" : "the file") << c.what;
        EXPECT_EQ(loader.read_finished_save(), c.taken) << c.what;
        EXPECT_EQ(fs::exists(fs::symlink_status(copy)), !c.taken) << c.what;
        fs::remove(copy);
        EXPECT_EQ(content_of(planted), "planted");
    }
}

// Two programs never write one file at once: a save holds the file with an
// exclusive lock, a load with a shared one, and a file another program holds
// fails at once with 70, its own message, leaving the file as it was.
TEST_F(FileDiskTest, AFileAnotherProgramHoldsFailsAtOnce) {
    const auto locked_fault = [](auto operation) {
        try {
            operation();
        } catch (const DiskFault& fault) {
            return fault.locked ? fault.code : -fault.code;
        }
        return 0;
    };
    for (const bool linked : {false, true}) {
        write_file("logs/contest.dat", "kept");
        if (linked) fs::create_hard_link("logs/contest.dat", "backup.dat");
        const int other = ::open("logs/contest.dat", O_RDONLY | O_CLOEXEC);  // another open file, another's lock
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        EXPECT_EQ(locked_fault([&] { disk.replace("LOGS/CONTEST.DAT", "lost"); }), 70) << linked;
        EXPECT_EQ(locked_fault([&] { (void)disk.read_all("LOGS/CONTEST.DAT"); }), 70) << linked;
        ASSERT_EQ(::flock(other, LOCK_SH), 0);  // another program loading it
        EXPECT_EQ(disk.read_all("LOGS/CONTEST.DAT"), "kept");
        EXPECT_EQ(locked_fault([&] { disk.replace("LOGS/CONTEST.DAT", "lost"); }), 70) << linked;
        EXPECT_EQ(content_of("logs/contest.dat"), "kept");
        EXPECT_EQ(names_in("logs"), (std::vector<std::string>{"contest.dat"}));
        ::close(other);
        disk.replace("LOGS/CONTEST.DAT", "saved");
        EXPECT_EQ(content_of("logs/contest.dat"), "saved");
        fs::remove("backup.dat");
    }
}

// A killed save leaves its temporary file; the next save in that directory
// removes those of this program's pattern that no running save holds locked,
// and nothing else: never the copy of an unfinished in-place write.
TEST_F(FileDiskTest, ASaveRemovesTheTemporaryFilesThatKilledSavesLeft) {
    write_file("outside.dat", "outside");
    const std::vector<std::string> kept = {
        ".qrbtally-1-2-3.4.copy",  // an unfinished in-place write's copy
        ".qrbtally-4242-2.tmp",    // held by a save that runs
        ".qrbtally-4242-3.tmp",    // a link, not a file
        ".qrbtally-4242-x.tmp", ".qrbtally-4242-9.tmp.old", "contest.dat", "notes.tmp",
    };
    for (const std::string& name : kept)
        if (name != ".qrbtally-4242-3.tmp") write_file("logs/" + name, "x");
    fs::create_symlink("../outside.dat", "logs/.qrbtally-4242-3.tmp");
    write_file("logs/.qrbtally-4242-1.tmp", "left");
    write_file("logs/.qrbtally-77-12.tmp", "left");
    const int running = ::open("logs/.qrbtally-4242-2.tmp", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    disk.replace("LOGS/CONTEST.DAT", "new");
    ::close(running);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in("logs"), expected);
    EXPECT_EQ(content_of("outside.dat"), "outside");
    EXPECT_EQ(content_of("logs/contest.dat"), "new");
}

// Under a file size limit (ulimit -f) a save that would pass the limit is a
// full disk, the last good file stays, and no write meets the limit: SIGXFSZ,
// left to end the process here, never comes.
TEST_F(FileDiskTest, ASaveBeyondTheFileSizeLimitIsADiskFull) {
    const std::string good(1000, 'g');
    write_file("logs/contest.dat", good);
    write_file("logs/linked.dat", good);
    fs::create_hard_link("logs/linked.dat", "backup.dat");
    for (const char* name : {"LOGS/CONTEST.DAT", "LOGS/LINKED.DAT"})
        for (const std::size_t size : {std::size_t{8193}, std::size_t{100000}}) {  // one byte over, and far over
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::signal(SIGXFSZ, SIG_DFL);
                const rlimit limit{8192, 8192};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                _exit(fault_of([&] { disk.replace(name, std::string(size, 'n')); }));
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << name << " " << size << ": ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 61) << name << " " << size;
        }
    EXPECT_EQ(content_of("logs/contest.dat"), good);
    EXPECT_EQ(content_of("logs/linked.dat"), good);
    EXPECT_EQ(names_in("logs"), (std::vector<std::string>{"contest.dat", "linked.dat"}));
}

// The same on a real disk that is full: a small tmpfs in a mount namespace
// of this process alone.
TEST_F(FileDiskTest, AHardLinkedFileOnAFullDiskIsKeptByteForByte) {
    const std::string logs = (dir / "logs").string();
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("qrbtest", logs.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs mount here";
    std::string good;
    for (int n = 1; n <= 300; ++n) good.append("G").append(std::to_string(n)).append("ABC\r\n");
    write_file("logs/contest.dat", good);
    fs::create_hard_link("logs/contest.dat", "logs/backup.dat");
    {
        std::ofstream filler("logs/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    const int code = fault_of([&] { disk.replace("LOGS/CONTEST.DAT", good + good + good); });
    const std::string after = content_of("logs/contest.dat");
    const std::vector<std::string> names = names_in("logs");
    ::umount(logs.c_str());
    EXPECT_EQ(code, 61);
    EXPECT_EQ(after, good);
    EXPECT_EQ(names, (std::vector<std::string>{"backup.dat", "contest.dat", "filler"}));
}

// A rename is on the disk only once its directory is: a save syncs the
// new file, renames it over the old, then syncs the directory it is in.
TEST_F(FileDiskTest, ASaveSyncsTheDirectoryAfterTheRename) {
    std::map<int, std::string> opened;  // what each descriptor was opened as
    std::vector<std::string> steps;
    FileCalls recording = system_file_calls();
    recording.open = [&](const char* path, int flags, mode_t mode) {
        const int fd = ::open(path, flags, mode);
        if (fd >= 0) opened[fd] = path;
        return fd;
    };
    recording.fsync = [&](int fd) {
        const std::string& path = opened[fd];
        steps.push_back(fs::is_directory(path) ? "sync " + fs::canonical(path).string() : "sync file");
        return ::fsync(fd);
    };
    recording.rename = [&](const char* from, const char* to) {
        steps.push_back("rename");
        return ::rename(from, to);
    };
    FileDisk recorded(recording);
    write_file("logs/contest.dat", "old");
    write_file("logs/linked.dat", "old");
    fs::create_hard_link("logs/linked.dat", "backup.dat");
    const struct {
        std::string name;
        fs::path directory;
        bool in_place;
    } cases[] = {
        {"LOGS/CONTEST.DAT", "logs", false},  // replaced
        {"LOGS/NEW.DAT", "logs", false},      // created
        {"TOP.DAT", ".", false},              // in the working directory
        {"LOGS/LINKED.DAT", "logs", true},    // written in place: its copy is renamed into place first
    };
    for (const auto& c : cases) {
        steps.clear();
        recorded.replace(c.name, "new");
        std::vector<std::string> expected = {"sync file", "rename", "sync " + fs::canonical(c.directory).string()};
        if (c.in_place) expected.emplace_back("sync file");  // the file itself, once the copy is on the disk
        EXPECT_EQ(steps, expected) << c.name;
    }
}

// A temporary name that another file took between the choice and the
// creation is passed over for the next one.
TEST_F(FileDiskTest, ATemporaryNameAlreadyTakenLeadsToTheNext) {
    std::string taken;
    FileCalls calls = system_file_calls();
    calls.open = [&](const char* path, int flags, mode_t mode) {
        if (taken.empty() && (flags & O_EXCL) != 0) {
            taken = path;
            write_file(path, "another's");
        }
        return ::open(path, flags, mode);
    };
    write_file("logs/contest.dat", "old");
    FileDisk(calls).replace("LOGS/CONTEST.DAT", "new");
    EXPECT_TRUE(std::string_view(taken).ends_with(".tmp")) << taken;
    EXPECT_EQ(content_of("logs/contest.dat"), "new");
}

TEST_F(FileDiskTest, BlanksAroundANameAreNoPartOfIt) {
    write_file("log.dat", "kept");
    disk.replace("  LOG.DAT ", "saved");
    EXPECT_EQ(content_of("log.dat"), "saved");
    EXPECT_EQ(disk.read_all("LOG.DAT   "), "saved");
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"log.dat", "logs"}));
    EXPECT_EQ(fault_of([&] { disk.replace("   ", "x"); }), 64);
}

TEST_F(FileDiskTest, ASaveToAReadOnlyFileSystemIsWriteProtected) {
    // A read-only bind mount in a mount namespace of this process alone; where
    // that is not allowed the errno mapping (EROFS) and the injected failure
    // above stand for it.
    write_file("logs/contest.dat", "kept");
    const std::string logs = (dir / "logs").string();
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(logs.c_str(), logs.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no read-only mount here";
    const bool read_only = ::mount(nullptr, logs.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    int existing = 0, created = 0;
    if (read_only) {
        existing = fault_of([&] { disk.replace("LOGS/CONTEST.DAT", "lost"); });
        created = fault_of([&] { disk.replace("LOGS/NEW.DAT", "lost"); });
    }
    ::umount(logs.c_str());
    if (!read_only) GTEST_SKIP() << "no read-only mount here";
    EXPECT_EQ(existing, 70);
    EXPECT_EQ(created, 70);
    EXPECT_EQ(content_of("logs/contest.dat"), "kept");
}

TEST(DiskCode, EveryErrnoRowHasItsCode) {
    const struct {
        int err;
        int code;
    } rows[] = {
        {ENOENT, 53},       {ENOTDIR, 76},     {ELOOP, 76},       {EROFS, 70},   {EACCES, 70},
        {EPERM, 70},        {ETXTBSY, 70},     {EAGAIN, 70},      {ENOSPC, 61},  {EDQUOT, 61},
        {EFBIG, 61},        {EIO, 57},         {ENAMETOOLONG, 64}, {EINVAL, 64}, {EILSEQ, 64},
        {EISDIR, 75},       {EMFILE, 67},      {ENFILE, 67},      {EMLINK, 67},  {ENXIO, 71},
        {ENODEV, 71},       {ENOMEDIUM, 71},   {EMEDIUMTYPE, 72}, {EPIPE, 57},   {ENOMEM, 57},
    };
    for (const auto& row : rows) EXPECT_EQ(disk_code(row.err), row.code) << std::strerror(row.err);
}

}  // namespace

}  // namespace qrb::platform
