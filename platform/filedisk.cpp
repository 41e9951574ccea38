// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filedisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/devicewait.h"
#include "platform/errcodes.h"
#include "platform/faults.h"
#include "platform/paths.h"
#include "platform/signals.h"

namespace qrb::platform {

namespace {

// Far beyond any data file (2000 callsign lines); a name like /dev/zero must
// not fill the memory.
constexpr size_t largest_file = 16u << 20;

[[noreturn]] void fail_errno() { disk_fault(disk_code(errno)); }
// Creating a file: "not there" can only be a directory of the path.
[[noreturn]] void fail_creating() { disk_fault(errno == ENOENT ? disk_codes::path_not_found : disk_code(errno)); }

struct Descriptor {
    int fd = -1;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Closes now, so that a fault of the last write shows here.
    void close() {
        const int closing = std::exchange(fd, -1);
        if (::close(closing) != 0 && errno != EINTR) fail_errno();
    }
};

void write_all(const FileCalls& calls, int fd, std::string_view bytes, std::chrono::milliseconds limit) {
    switch (write_before(fd, bytes, Deadline(limit), calls.write)) {
        case WriteEnd::done: return;
        case WriteEnd::failed: fail_errno();
        case WriteEnd::timed_out: disk_fault(disk_codes::device_io);
    }
}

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
    Descriptor device(calls.open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (device.fd < 0) fail_creating();
    write_all(calls, device.fd, bytes, limit);
    device.close();
}

// A file that cannot be replaced by a rename is written in place, and then
// only once the disk has room for the whole new content: the space is
// reserved before any old byte is touched, so a full disk leaves the last
// good file as it was. The content is written over the old from the start,
// and the file is cut to the new length last.
void write_in_place(const FileCalls& calls, const std::string& path, std::string_view bytes,
                  std::chrono::milliseconds limit) {
    Descriptor file(calls.open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.fd < 0) fail_creating();
    if (!bytes.empty()) {
        if (const int error = calls.reserve(file.fd, static_cast<off_t>(bytes.size())); error != 0) {
            errno = error;
            fail_errno();
        }
    }
    write_all(calls, file.fd, bytes, limit);
    if (::ftruncate(file.fd, static_cast<off_t>(bytes.size())) != 0) fail_errno();
    if (calls.fsync(file.fd) != 0) fail_errno();
    file.close();
}

// The new content is written beside the old file and renamed over it once it
// is whole on the disk: a save that fails part way leaves the last good file.
class TempFile {
public:
    TempFile(const FileCalls& calls, const std::string& dir) {
        static unsigned serial = 0;
        for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
            path = join_path(dir, ".qrbtally-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp");
            file.fd = calls.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
            if (file.fd < 0 && errno != EEXIST) break;
        }
        if (file.fd < 0) error = errno != 0 ? errno : EIO;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (error == 0 && !renamed) ::unlink(path.c_str());
    }
    std::string path;
    Descriptor file{-1};
    int error = 0;  // errno when it could not be created
    bool renamed = false;
};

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

void sync_directory(const FileCalls& calls, const std::string& dir) {
    Descriptor directory(calls.open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (directory.fd < 0) return;  // the file is in place; nothing more to make sure of
    if (calls.fsync(directory.fd) != 0 && errno != EINVAL) fail_errno();
}

}  // namespace

FileDisk::FileDisk() : calls_(system_file_calls()) {}
FileDisk::FileDisk(FileCalls calls, std::chrono::milliseconds limit) : calls_(std::move(calls)), limit_(limit) {}

// Only a regular file is a data file. A FIFO, a terminal, a socket or a
// device would make the load wait on it, perhaps for ever, and swallow the
// operator's keys; it is refused before it is opened.
std::string FileDisk::read_all(const std::string& name) {
    const ResolvedName found = resolve_name(name);
    if (!found.exists) disk_fault(disk_codes::not_found);
    struct stat st {};
    if (::stat(found.path.c_str(), &st) != 0) fail_errno();
    if (!S_ISREG(st.st_mode)) disk_fault(disk_codes::access_mode);
    Descriptor file(::open(found.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // A file the operator may not read cannot be opened as asked; it is not
    // a write-protected disk.
    if (file.fd < 0 && (errno == EACCES || errno == EPERM)) disk_fault(disk_codes::access_mode);
    if (file.fd < 0) fail_errno();
    if (::fstat(file.fd, &st) != 0) fail_errno();
    if (!S_ISREG(st.st_mode)) disk_fault(disk_codes::access_mode);  // swapped since the look above
    if (static_cast<unsigned long long>(st.st_size) > largest_file) disk_fault(disk_codes::too_large);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            stop_if_asked();
            continue;
        }
        if (n < 0) fail_errno();
        if (n == 0) return bytes;
        if (bytes.size() + static_cast<size_t>(n) > largest_file) disk_fault(disk_codes::too_large);
        bytes.append(buffer, static_cast<size_t>(n));
        stop_if_asked();
    }
}

void FileDisk::replace(const std::string& name, std::string_view bytes) {
    const ResolvedName found = resolve_name(name);
    const std::string target = found.exists ? follow_links(found.path) : found.path;
    struct stat old {};
    const bool present = ::stat(target.c_str(), &old) == 0;
    if (!present && errno != ENOENT) fail_creating();
    if (present && S_ISDIR(old.st_mode)) disk_fault(disk_codes::access_mode);
    if (present && !S_ISREG(old.st_mode)) return write_device(calls_, target, bytes, limit_);
    if (present) refuse_read_only(target, old);
    // A file with other names too keeps them all showing the same content.
    if (present && old.st_nlink > 1) return write_in_place(calls_, target, bytes, limit_);

    const std::string dir = dir_of(target);
    TempFile temp(calls_, dir);
    if (temp.error != 0) {
        if (present && (temp.error == EACCES || temp.error == EPERM))
            return write_in_place(calls_, target, bytes, limit_);
        errno = temp.error;
        fail_creating();
    }
    if (present) keep_owner(temp.file.fd, old);
    write_all(calls_, temp.file.fd, bytes, limit_);
    if (calls_.fsync(temp.file.fd) != 0) fail_errno();
    temp.file.close();
    if (calls_.rename(temp.path.c_str(), target.c_str()) != 0) {
        // Some files can be written but not replaced (another's file in a
        // sticky directory, a file mounted on its own): write them in place.
        const int error = errno;
        if (present && (error == EPERM || error == EACCES || error == EBUSY || error == EXDEV))
            return write_in_place(calls_, target, bytes, limit_);
        errno = error;
        fail_errno();
    }
    temp.renamed = true;
    sync_directory(calls_, dir);
}

}  // namespace qrb::platform
