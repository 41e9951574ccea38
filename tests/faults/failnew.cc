// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the program under test (LD_PRELOAD): once the file named by
// QRB_FAIL_NEW_WHEN exists, the next QRB_FAIL_NEW_TIMES (5 unless set) C++
// allocations fail in a row, as when memory has run out; after them memory
// is there again. The C library's own allocations are left alone.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

long failures_left = -1;  // -1: the file was not seen yet

bool fails_now() {
    if (failures_left < 0) {
        const char* when = std::getenv("QRB_FAIL_NEW_WHEN");
        if (!when || access(when, F_OK) != 0) return false;
        const char* times = std::getenv("QRB_FAIL_NEW_TIMES");
        failures_left = times ? std::atol(times) : 5;
    }
    if (failures_left == 0) return false;
    --failures_left;
    return true;
}

}  // namespace

void* operator new(std::size_t size) {
    if (fails_now()) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
