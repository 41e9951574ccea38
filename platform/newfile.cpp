/*
 * Creates, writes, syncs and closes a file in turn; a failure after the open unlinks it again
 * before DiskFault is thrown.
 */
#include "platform/newfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/devicewait.h"
#include "platform/errcodes.h"
#include "platform/faults.h"

bool createnewfile(const std::string& path, std::string_view bytes) {
    // With O_EXCL even a dangling link counts as existing.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw DiskFault{diskcode(errno)};
    }
    // Takes errno by value, because close and unlink may overwrite it.
    const auto givenup = [&](int error) {
        ::close(fd);
        ::unlink(path.c_str());
        return DiskFault{diskcode(error)};
    };
    // A new regular file: the write never waits on a device.
    if (writebefore(fd, bytes, Deadline(defaultdevicelimit)) != WriteEnd::done) throw givenup(errno);
    if (::fsync(fd) != 0) throw givenup(errno);
    if (::close(fd) != 0) {
        // Not givenup here, which would close the descriptor a second time.
        const int error = errno;
        ::unlink(path.c_str());
        throw DiskFault{diskcode(error)};
    }
    return true;
}
