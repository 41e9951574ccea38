// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/newfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/devicewait.h"
#include "platform/errcodes.h"
#include "platform/faults.h"

namespace qrb::platform {

// Opens the path with O_EXCL, so the existence check and the creation are one step, then writes,
// flushes and closes. A failure after the open unlinks the new file before throwing, so the name
// is free for another try.
bool create_new_file(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw DiskFault{disk_code(errno)};
    }
    // The error comes in by value, read before close and unlink can change errno.
    const auto given_up = [&](int error) {
        ::close(fd);
        ::unlink(path.c_str());
        return DiskFault{disk_code(error)};
    };
    // A new regular file: the write never waits on a device.
    if (write_before(fd, bytes, Deadline(default_device_limit)) != WriteEnd::done) throw given_up(errno);
    if (::fsync(fd) != 0) throw given_up(errno);
    if (::close(fd) != 0) {
        // The descriptor is gone even after a failed close, so only the name is removed here.
        const int error = errno;
        ::unlink(path.c_str());
        throw DiskFault{disk_code(error)};
    }
    return true;
}

}  // namespace qrb::platform
