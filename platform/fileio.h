// SPDX-License-Identifier: GPL-3.0-or-later
// What every save and load of a data file is made of: a descriptor that
// closes itself, errno raised as a disk fault, whole writes within a time
// limit, whole reads of bounded size, a directory synced so that a name made
// in it is on the disk, and the lock that keeps two programs off one file.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/filecalls.h"

namespace qrb::platform {

// Raises the disk fault of errno.
[[noreturn]] void fail_errno();
// The same when a file was being created: "not there" can only be a
// directory of the path.
[[noreturn]] void fail_creating();

class Descriptor {
public:
    explicit Descriptor(int opened = -1) : fd_(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }
    void reset(int opened);
    // Closes now, so that a fault of the last write shows here.
    void close();

private:
    int fd_ = -1;
};

void write_all(const FileCalls& calls, int fd, std::string_view bytes, std::chrono::milliseconds limit);
// The whole of the bytes written, flushed to the disk and the file closed,
// so that a fault of any of them shows.
void write_flushed(const FileCalls& calls, Descriptor& file, std::string_view bytes, std::chrono::milliseconds limit);

// Far beyond any data file (2000 callsign lines): a name like /dev/zero must
// not fill the memory.
constexpr size_t largest_file = 16u << 20;
// Everything from the descriptor's position to the end of the file, of at
// most `largest` bytes (else the disk fault too_large); a stop signal
// between reads throws Interrupted.
std::string read_to_end(int fd, size_t largest = largest_file);

// Makes a new or renamed name in dir last through a power cut.
void sync_directory(const FileCalls& calls, const std::string& dir);

// Whether path still names the file open on fd (it was not removed or
// replaced since it was opened).
bool still_named(int fd, const std::string& path);
// The same for a name in the directory open on dir_fd (AT_FDCWD for a path).
bool still_named(int fd, int dir_fd, const std::string& name);
// Whether two descriptors are open on one file.
bool same_file(int a, int b);

// Advisory locks (flock(2)): they belong to the open file, not to the
// process, so closing another descriptor of the same file in this program
// never drops one (as it drops an fcntl lock), and the kernel drops them when
// the program dies, even by SIGKILL.
enum class Lock {
    taken,
    held,         // another program holds a lock that conflicts
    unsupported,  // the file system keeps no locks
};
Lock try_lock(int fd, bool exclusive);
// Raises code 70, "the file is locked by another program", when another
// program holds the file; a file system without locks does not stop a save.
void lock_or_fail(int fd, bool exclusive);

}  // namespace qrb::platform
