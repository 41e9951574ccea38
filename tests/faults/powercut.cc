// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the program under test (LD_PRELOAD): a power cut at any
// moment. Bytes written to a regular file reach it only when the file is
// flushed (fsync, fdatasync); until then they are held here, and closing the
// file unflushed, or the program's end by SIGKILL, loses them, as a power cut
// loses what the disk had not yet been given. Standard input, output and
// error are left alone.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Held {
    off_t at;  // -1: at the end (O_APPEND)
    std::string bytes;
};

std::map<int, std::vector<Held>>& held() {
    static auto* all = new std::map<int, std::vector<Held>>();
    return *all;
}

template <class Call>
Call real(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

bool regular(int fd) {
    struct stat st {};
    return fd > 2 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void flush_held(int fd) {
    static const auto real_pwrite = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    static const auto real_write = real<ssize_t (*)(int, const void*, size_t)>("write");
    const auto found = held().find(fd);
    if (found == held().end()) return;
    for (const Held& h : found->second) {
        if (h.at < 0) {
            real_write(fd, h.bytes.data(), h.bytes.size());
        } else {
            real_pwrite(fd, h.bytes.data(), h.bytes.size(), h.at);
        }
    }
    held().erase(found);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto real_write = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (!regular(fd)) return real_write(fd, data, size);
    const bool append = (fcntl(fd, F_GETFL) & O_APPEND) != 0;
    const off_t at = append ? -1 : lseek(fd, 0, SEEK_CUR);
    held()[fd].push_back({at, std::string(static_cast<const char*>(data), size)});
    if (!append) lseek(fd, at + static_cast<off_t>(size), SEEK_SET);
    return static_cast<ssize_t>(size);
}

extern "C" int fsync(int fd) {
    static const auto real_fsync = real<int (*)(int)>("fsync");
    flush_held(fd);
    return real_fsync(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real_fdatasync = real<int (*)(int)>("fdatasync");
    flush_held(fd);
    return real_fdatasync(fd);
}

extern "C" int close(int fd) {
    static const auto real_close = real<int (*)(int)>("close");
    held().erase(fd);  // never flushed: lost
    return real_close(fd);
}
