// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded before the C library into the program under test (LD_PRELOAD): every
// fsync takes QRB_SLOW_SYNC_MS milliseconds first, as on a slow disk.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    const char* text = std::getenv("QRB_SLOW_SYNC_MS");
    const long ms = text ? std::atol(text) : 2000;
    const timespec pause{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&pause, nullptr);
    return real(fd);
}
