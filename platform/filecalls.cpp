// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filecalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace qrb::platform {

FileCalls system_file_calls() {
    return {
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, const char* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](int fd, off_t length) { return ::posix_fallocate(fd, 0, length); },
    };
}

}  // namespace qrb::platform
