// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memoryreserve.h"

#include <cstdlib>
#include <cstring>

namespace qrb::platform {

namespace {

// Holds a single malloc block: a hold while one is kept changes nothing, and a failed malloc
// leaves null, so a later hold tries again.
void* held = nullptr;

}  // namespace

void hold_memory_reserve(std::size_t bytes) {
    if (held) return;
    held = std::malloc(bytes);
    if (held) std::memset(held, 1, bytes);
}

void release_memory_reserve() {
    std::free(held);
    held = nullptr;
}

}  // namespace qrb::platform
