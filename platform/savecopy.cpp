// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/faults.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/tempfiles.h"

namespace qrb::platform {

namespace {

// Hidden, and never of the temporary files' pattern: the clean-up of those
// cannot take an unfinished write's copy.
std::string copy_name(const FileIdentity& file) {
    // Device 2049, inode 77, born at 1700000000 s and 5 ns gives
    // ".qrbtally-2049-77-1700000000.5.copy"; without a birth time the last part is "0.0".
    // write_copy and find_copy must build the same name, or an unfinished write would not be
    // found.
    return ".qrbtally-" + std::to_string(file.device) + "-" + std::to_string(file.inode) + "-" +
           std::to_string(file.born_s) + "." + std::to_string(file.born_ns) + ".copy";
}

// The file's own directory comes first, then the spares in order; writing and finding both walk
// this list.
std::vector<std::string> places(const std::string& dir, const std::vector<std::string>& spare) {
    std::vector<std::string> all{dir};
    all.insert(all.end(), spare.begin(), spare.end());
    return all;
}

// The copy made in one place: written to a temporary file and renamed, so
// that the copy's name is there only once all of it is on the disk.
std::string copy_in(const FileCalls& calls, const std::string& place, const std::string& name, std::string_view bytes,
                    std::chrono::milliseconds limit) {
    TempFile temp(calls, place);
    if (temp.error() != 0) {
        // The stored error goes back into errno because fail_creating takes no argument.
        errno = temp.error();
        fail_creating();
    }
    temp.write_flushed(calls, bytes, limit);
    std::string path = join_path(place, name);
    if (calls.rename(temp.path().c_str(), path.c_str()) != 0) fail_errno();
    temp.keep();
    // The rename is an entry in the directory, so the directory is flushed too; flushing the
    // file's bytes alone would not make the new name last through a power cut.
    sync_directory(calls, place);
    return path;
}

}  // namespace

FileIdentity identity_of(int fd) {
    FileIdentity file;
    struct statx st {};
    // The empty path with AT_EMPTY_PATH asks about the descriptor itself, so a rename of the file
    // meanwhile does not matter.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) == 0) {
        file.device = makedev(st.stx_dev_major, st.stx_dev_minor);
        file.inode = st.stx_ino;
        // A file system without birth times leaves this bit clear, and the born fields stay 0.
        if ((st.stx_mask & STATX_BTIME) != 0) {
            file.born_s = st.stx_btime.tv_sec;
            file.born_ns = st.stx_btime.tv_nsec;
        }
        return file;
    }
    // When statx fails, device and inode alone identify the file.
    struct stat old {};
    if (::fstat(fd, &old) != 0) fail_errno();
    file.device = old.st_dev;
    file.inode = old.st_ino;
    return file;
}

std::string private_directory(const char* state_home) {
    std::string dir;
    if (state_home && *state_home) {
        ::mkdir(state_home, 0700);  // the base directory may not be there yet
        dir = join_path(state_home, "qrbtally");
    } else {
        dir = "/var/tmp/qrbtally-" + std::to_string(::geteuid());
    }
    // An existing entry is accepted only for now: the checks on type, owner and mode below decide.
    // They use lstat, so a link is not followed.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
    struct stat st {};
    // The mask 077 covers the group and other bits: 0700 leaves 0 and passes, 0750 leaves 050 and
    // is refused.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return "";
    return dir;
}

std::vector<std::string> spare_places(const char* state_home) {
    std::vector<std::string> spare;
    if (std::string dir = private_directory(state_home); !dir.empty()) spare.push_back(std::move(dir));
    return spare;
}

std::string write_copy(const FileCalls& calls, const std::string& dir, const std::vector<std::string>& spare,
                       const FileIdentity& file, std::string_view bytes, std::chrono::milliseconds limit) {
    DiskFault last{};
    // The list holds at least dir, so by the time the loop runs out, last has been set by a caught
    // fault. Anything but a DiskFault leaves at once, without trying the next place.
    for (const std::string& place : places(dir, spare)) {
        try {
            return copy_in(calls, place, copy_name(file), bytes, limit);
        } catch (const DiskFault& fault) {
            last = fault;
        }
    }
    throw last;
}

std::string find_copy(const std::string& dir, const std::vector<std::string>& spare, const FileIdentity& file) {
    const std::string name = copy_name(file);
    for (const std::string& place : places(dir, spare)) {
        std::string path = join_path(place, name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) return path;
    }
    return "";
}

void overwrite(const FileCalls& calls, int fd, std::string_view bytes, std::chrono::milliseconds limit) {
    // Old content of 10 bytes and new of 6: the write replaces the first 6, and ftruncate drops
    // the remaining 4. The fsync comes last so that it covers both the bytes and the new length.
    if (::lseek(fd, 0, SEEK_SET) != 0) fail_errno();
    write_all(calls, fd, bytes, limit);
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) fail_errno();
    if (calls.fsync(fd) != 0) fail_errno();
}

}  // namespace qrb::platform
