// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded before the C library into the program under test (LD_PRELOAD), to
// make the disk slow: every fsync takes QRB_SLOW_SYNC_MS milliseconds first
// (2000 unless set). With QRB_SLOW_WRITE_MS set, a write to a regular file
// takes that long and writes at most QRB_SPLIT_BYTES bytes (64 unless set),
// as a slow device takes a long write in pieces.
#include <dlfcn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

long number_from(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text ? std::atol(text) : otherwise;
}

void pause_ms(long ms) {
    const timespec pause{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&pause, nullptr);
}

}  // namespace

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    pause_ms(number_from("QRB_SLOW_SYNC_MS", 2000));
    return real(fd);
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    static const long slow_ms = number_from("QRB_SLOW_WRITE_MS", -1);
    static const long piece = number_from("QRB_SPLIT_BYTES", 64);
    struct stat st {};
    if (slow_ms < 0 || piece <= 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return real(fd, data, size);
    pause_ms(slow_ms);
    return real(fd, data, size < static_cast<size_t>(piece) ? size : static_cast<size_t>(piece));
}
