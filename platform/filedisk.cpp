// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filedisk.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/errcodes.h"
#include "platform/faults.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/savecopy.h"
#include "platform/tempfiles.h"

namespace qrb::platform {

namespace {

constexpr int write_flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A name that is a symbolic link: the file it points to is replaced, and the
// link stays a link.
std::string follow_links(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n < 0) fail_errno();
        if (static_cast<size_t>(n) >= sizeof target) disk_fault(disk_codes::bad_name);
        const std::string link(target, static_cast<size_t>(n));
        path = link.front() == '/' ? link : join_path(dir_of(path), link);
    }
    disk_fault(disk_codes::path_not_found);  // a loop of links
}

// A file marked read-only is not replaced, as on a PC, even where renaming
// over it would be allowed.
void refuse_read_only(const std::string& path, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) disk_fault(disk_codes::access_mode);
    if (::access(path.c_str(), W_OK) != 0) disk_fault(errno == EACCES ? disk_codes::access_mode : disk_code(errno));
}

// Devices (/dev/null, a printer port) are written in place, without ever
// waiting on them for longer than the time limit: a FIFO nobody reads is a
// fault at once, one whose reader stops is a fault when the time is up.
void write_device(const FileCalls& calls, const std::string& path, std::string_view bytes,
                  std::chrono::milliseconds limit) {
    Descriptor device(calls.open(path.c_str(), write_flags | O_TRUNC, 0666));
    if (!device.open()) fail_creating();
    write_all(calls, device.get(), bytes, limit);
    device.close();
}

void reserve(const FileCalls& calls, int fd, size_t size) {
    if (size == 0) return;
    if (const int error = calls.reserve(fd, static_cast<off_t>(size)); error != 0) {
        errno = error;
        fail_errno();
    }
}

// The new file takes the old one's owner (where allowed: only root may give a
// file away) and its permissions.
void keep_owner(int fd, const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // not root: the file stays the saver's own, with the old permissions
        }
    }
    ::fchmod(fd, old.st_mode & 07777);
}

// A file size limit (ulimit -f) that the new content would pass is a full
// disk before anything is written: every write of a save starts at the start
// of its file, so none then meets the limit and its SIGXFSZ.
void refuse_past_size_limit(size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
        disk_fault(disk_codes::disk_full);
}

}  // namespace

FileDisk::FileDisk() : FileDisk(system_file_calls()) {}
FileDisk::FileDisk(std::chrono::milliseconds limit) : FileDisk(system_file_calls(), limit) {}
FileDisk::FileDisk(FileCalls calls, std::chrono::milliseconds limit)
    : FileDisk(std::move(calls), limit, spare_places(std::getenv("XDG_STATE_HOME"))) {}
FileDisk::FileDisk(FileCalls calls, std::chrono::milliseconds limit, std::vector<std::string> spare)
    : calls_(std::move(calls)), limit_(limit), spare_(std::move(spare)) {}

// Only a regular file is a data file. A FIFO, a terminal, a socket or a
// device would make the load wait on it, perhaps for ever, and swallow the
// operator's keys; it is refused before it is opened.
std::string FileDisk::read_all(const std::string& name) {
    finished_ = false;
    const ResolvedName found = resolve_name(name);
    if (!found.exists) disk_fault(disk_codes::not_found);
    struct stat st {};
    if (::stat(found.path.c_str(), &st) != 0) fail_errno();
    if (!S_ISREG(st.st_mode)) disk_fault(disk_codes::access_mode);
    Descriptor file(::open(found.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // A file the operator may not read cannot be opened as asked; it is not
    // a write-protected disk.
    if (!file.open() && (errno == EACCES || errno == EPERM)) disk_fault(disk_codes::access_mode);
    if (!file.open()) fail_errno();
    if (::fstat(file.get(), &st) != 0) fail_errno();
    if (!S_ISREG(st.st_mode)) disk_fault(disk_codes::access_mode);  // swapped since the look above
    if (static_cast<unsigned long long>(st.st_size) > largest_file) disk_fault(disk_codes::too_large);
    // Shared: loads do not stop each other, a save in progress stops them.
    lock_or_fail(file.get(), false);
    const std::string path = follow_links(found.path);
    const std::string copy = find_copy(dir_of(path), spare_, identity_of(file.get()));
    if (!copy.empty()) return finish_write(file.get(), path, copy);
    return read_to_end(file.get());
}

// An in-place write that was cut off: the copy holds the whole content it
// was writing. The write is done again from the copy, and only then is the
// copy removed; a stop on the way leaves it for the next load.
std::string FileDisk::finish_write(int held, const std::string& path, const std::string& copy) {
    lock_or_fail(held, true);
    Descriptor from(::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!from.open()) fail_errno();
    std::string bytes = read_to_end(from.get());
    refuse_past_size_limit(bytes.size());
    Descriptor file(calls_.open(path.c_str(), write_flags, 0666));
    if (!file.open()) fail_errno();
    if (!same_file(held, file.get())) throw DiskFault{disk_codes::write_protect, true};  // replaced meanwhile
    reserve(calls_, file.get(), bytes.size());
    overwrite(calls_, file.get(), bytes, limit_);
    ::unlink(copy.c_str());
    finished_ = true;
    return bytes;
}

// A file that cannot be replaced by a rename is written in place, and then
// only once the disk has room for the whole new content and a copy of that
// content is on the disk: the space is reserved before any old byte is
// touched, so a full disk leaves the last good file as it was, and until the
// in-place write is flushed the copy stands for it.
void FileDisk::write_in_place(int fd, const std::string& path, std::string_view bytes) {
    reserve(calls_, fd, bytes.size());
    const std::string copy = write_copy(calls_, dir_of(path), spare_, identity_of(fd), bytes, limit_);
    overwrite(calls_, fd, bytes, limit_);
    ::unlink(copy.c_str());
    remove_left_temp_files(dir_of(copy));
}

// Normally the new content is written beside the old file and renamed over it
// once it is whole on the disk: a save that fails part way leaves the last
// good file.
void FileDisk::replace(const std::string& name, std::string_view bytes) {
    const ResolvedName found = resolve_name(name);
    const std::string target = found.exists ? follow_links(found.path) : found.path;
    struct stat old {};
    const bool present = ::stat(target.c_str(), &old) == 0;
    if (!present && errno != ENOENT) fail_creating();
    if (present && S_ISDIR(old.st_mode)) disk_fault(disk_codes::access_mode);
    if (present && !S_ISREG(old.st_mode)) return write_device(calls_, target, bytes, limit_);
    refuse_past_size_limit(bytes.size());
    // The old file is held for the whole save.
    Descriptor held;
    std::string stale;  // a copy a cut-off in-place write left, which this save makes void
    if (present) {
        refuse_read_only(target, old);
        held.reset(calls_.open(target.c_str(), write_flags, 0666));
        if (!held.open()) fail_errno();
        lock_or_fail(held.get(), true);
        if (::fstat(held.get(), &old) != 0) fail_errno();
        if (!S_ISREG(old.st_mode)) disk_fault(disk_codes::access_mode);  // swapped since the look above
        stale = find_copy(dir_of(target), spare_, identity_of(held.get()));
        // A file with other names too keeps them all showing the same content.
        if (old.st_nlink > 1) return write_in_place(held.get(), target, bytes);
    }
    const std::string dir = dir_of(target);
    TempFile temp(calls_, dir);
    if (temp.error() != 0) {
        if (present && (temp.error() == EACCES || temp.error() == EPERM))
            return write_in_place(held.get(), target, bytes);
        errno = temp.error();
        fail_creating();
    }
    if (present) keep_owner(temp.fd(), old);
    temp.write_flushed(calls_, bytes, limit_);
    if (calls_.rename(temp.path().c_str(), target.c_str()) != 0) {
        // Some files can be written but not replaced (another's file in a
        // sticky directory, a file mounted on its own): write them in place.
        const int error = errno;
        if (present && (error == EPERM || error == EACCES || error == EBUSY || error == EXDEV))
            return write_in_place(held.get(), target, bytes);
        errno = error;
        fail_errno();
    }
    temp.keep();
    sync_directory(calls_, dir);
    if (!stale.empty()) ::unlink(stale.c_str());
    remove_left_temp_files(dir);
}

bool FileDisk::plain_file(const std::string& name) {
    const ResolvedName found = resolve_name(name);
    if (!found.exists) return true;
    struct stat st {};
    return ::stat(follow_links(found.path).c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

// The program's own files (the journal) are appended to through no link:
// one planted under their name is refused, not followed.
void FileDisk::append(const std::string& name, std::string_view bytes) {
    const ResolvedName found = resolve_name(name);
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool made = false;
    Descriptor file(calls_.open(found.path.c_str(), flags | O_CREAT | O_EXCL, 0666));
    if (file.open()) {
        made = true;
    } else if (errno == EEXIST) {
        file.reset(calls_.open(found.path.c_str(), flags, 0666));
    }
    if (!file.open()) fail_creating();
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) fail_errno();
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) disk_fault(disk_codes::access_mode);
    refuse_past_size_limit(static_cast<size_t>(st.st_size) + bytes.size());
    write_flushed(calls_, file, bytes, limit_);
    if (made) sync_directory(calls_, dir_of(found.path));
}

void FileDisk::remove(const std::string& name) {
    const ResolvedName found = resolve_name(name);
    if (found.exists && ::unlink(found.path.c_str()) != 0 && errno != ENOENT) fail_errno();
}

std::string FileDisk::set_aside(const std::string& name) {
    const ResolvedName found = resolve_name(name);
    if (!found.exists) disk_fault(disk_codes::not_found);
    for (int n = 1; n < 100; ++n) {
        std::string aside = found.path + ".BAD" + (n > 1 ? std::to_string(n) : std::string());
        if (::renameat2(AT_FDCWD, found.path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            sync_directory(calls_, dir_of(found.path));
            return aside;
        }
        if (errno != EEXIST) fail_errno();
    }
    disk_fault(disk_codes::cannot_create);
}

}  // namespace qrb::platform
