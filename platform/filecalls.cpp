// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filecalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qrb::platform {

FileCalls system_file_calls() {
    return {
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, const char* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](int fd, off_t length) {
            // Kept to its size, a file cut off right after the reservation
            // still holds its old bytes alone.
            if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0) return 0;
            // A file system that reserves nothing (ext2, ext3, NFSv3) is not
            // asked another way: glibc's fallback reads the file, which a
            // save holds open for writing only. The write meets a full disk
            // itself then, with the copy standing for the file until it is
            // done.
            if (errno == EOPNOTSUPP || errno == ENOSYS) return 0;
            return errno;
        },
    };
}

}  // namespace qrb::platform
