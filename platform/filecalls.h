// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls a save goes through. FileDisk uses the real ones; a test
// swaps one to make a save fail at a chosen point (a disk that fills part way
// through the write, a sync that fails, a read-only disk).
#pragma once

#include <sys/types.h>

#include <functional>

namespace qrb::platform {

struct FileCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const char* data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(const char* from, const char* to)> rename;
    // Reserves room for `length` bytes from the start of the file, where the
    // file system can without changing its size; returns 0 or the errno
    // value, as posix_fallocate does.
    std::function<int(int fd, off_t length)> reserve;
};

FileCalls system_file_calls();

}  // namespace qrb::platform
