#include "platform/newfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/faults.h"

bool createnewfile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw DiskFault{static_cast<int16_t>(errno == ENOSPC ? 61 : 75)};
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            throw DiskFault{61};
        }
        done += static_cast<size_t>(n);
    }
    const bool flushed = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !flushed) {
        ::unlink(path.c_str());
        throw DiskFault{57};
    }
    return true;
}
