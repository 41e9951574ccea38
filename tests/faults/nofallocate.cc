// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the program under test (LD_PRELOAD): the file system reserves
// no space, as ext2, ext3 and NFSv3 do not: fallocate fails with
// EOPNOTSUPP (and posix_fallocate, which would fall back to writing, with
// EBADF when the file is not open for reading too, as glibc's does).
#include <fcntl.h>

#include <cerrno>

extern "C" int fallocate(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}
extern "C" int fallocate64(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}
extern "C" int posix_fallocate(int fd, off_t, off_t) {
    const int mode = fcntl(fd, F_GETFL);
    return (mode & O_ACCMODE) == O_WRONLY ? EBADF : 0;
}
extern "C" int posix_fallocate64(int fd, off_t offset, off_t length) { return posix_fallocate(fd, offset, length); }
