// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/devicewait.h"
#include "platform/errcodes.h"
#include "platform/faults.h"
#include "platform/signals.h"

namespace qrb::platform {

// Turns failed system calls into thrown disk faults and builds the shared steps of loads and saves
// on that. A flushed write goes through write_before under its time limit, then fsync, then close,
// and a failure at any step throws. The fault code comes from errno, so a call that could change
// errno must not come between the failure and the raise.
void fail_errno() { disk_fault(disk_code(errno)); }
void fail_creating() { disk_fault(errno == ENOENT ? disk_codes::path_not_found : disk_code(errno)); }

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

// With nothing held no close runs, so the errno of a failed open passed in survives, which
// FileDisk::append relies on.
void Descriptor::reset(int opened) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = opened;
}

void Descriptor::close() {
    // Given up before the close is checked, so the destructor cannot close the same number again
    // when this throws.
    const int closing = std::exchange(fd_, -1);
    if (::close(closing) != 0 && errno != EINTR) fail_errno();
}

void write_all(const FileCalls& calls, int fd, std::string_view bytes, std::chrono::milliseconds limit) {
    switch (write_before(fd, bytes, Deadline(limit), calls.write)) {
        case WriteEnd::done: return;
        case WriteEnd::failed: fail_errno();
        case WriteEnd::timed_out: disk_fault(disk_codes::device_io);
    }
}

std::string read_to_end(int fd, size_t largest) {
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            stop_if_asked();
            continue;
        }
        if (n < 0) fail_errno();
        if (n == 0) return bytes;
        // Checked before appending: exactly `largest` bytes pass, one more throws, even if the
        // file grew after its size was looked up.
        if (bytes.size() + static_cast<size_t>(n) > largest) disk_fault(disk_codes::too_large);
        bytes.append(buffer, static_cast<size_t>(n));
        stop_if_asked();
    }
}

void sync_directory(const FileCalls& calls, const std::string& dir) {
    const Descriptor directory(calls.open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!directory.open()) return;  // the file is in place; nothing more to make sure of
    if (calls.fsync(directory.get()) != 0 && errno != EINVAL) fail_errno();
}

namespace {

bool same_inode(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

bool still_named(int fd, const std::string& path) { return still_named(fd, AT_FDCWD, path); }

bool still_named(int fd, int dir_fd, const std::string& name) {
    struct stat opened {}, named {};
    // Without following links, a symbolic link now under the name counts as another file, even one
    // pointing to the opened file.
    return ::fstat(fd, &opened) == 0 && ::fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           same_inode(opened, named);
}

bool same_file(int a, int b) {
    struct stat one {}, other {};
    return ::fstat(a, &one) == 0 && ::fstat(b, &other) == 0 && same_inode(one, other);
}

void write_flushed(const FileCalls& calls, Descriptor& file, std::string_view bytes, std::chrono::milliseconds limit) {
    write_all(calls, file.get(), bytes, limit);
    if (calls.fsync(file.get()) != 0) fail_errno();
    file.close();
}

Lock try_lock(int fd, bool exclusive) {
    // On a descriptor already locked this converts the lock, as when finish_write goes from shared
    // to exclusive. The conversion is not atomic, so a refusal can lose the shared lock.
    while (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return Lock::held;
        if (errno != EINTR) return Lock::unsupported;  // ENOLCK, EINVAL
    }
    return Lock::taken;
}

void lock_or_fail(int fd, bool exclusive) {
    if (try_lock(fd, exclusive) == Lock::held) throw DiskFault{disk_codes::write_protect, true};
}

}  // namespace qrb::platform
