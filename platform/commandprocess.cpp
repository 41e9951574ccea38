// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandprocess.h"

#include <malloc.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace qrb::platform {

namespace {

// Touches a byte of each 4 KiB of a frame of the reserved size, so that
// the kernel maps the stack that deep now; a stack once grown stays so.
// The frame is volatile and read back, so that no write is left out.
[[gnu::noinline]] char grow_stack() {
    volatile char frame[reserved_stack_bytes];
    for (unsigned long at = 0; at < reserved_stack_bytes; at += 4096) frame[at] = 0;
    frame[reserved_stack_bytes - 1] = 0;
    return frame[0];
}

}  // namespace

int command_arenas(std::optional<std::uint64_t> address_limit) {
    constexpr int shared = 2;
    if (!address_limit) return most_arenas;
    constexpr std::uint64_t reserve = std::uint64_t{64} << 20;
    const std::uint64_t more = *address_limit / 8 / reserve;
    return shared + static_cast<int>(std::min<std::uint64_t>(more, most_arenas - shared));
}

void prepare_command_process() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    std::optional<std::uint64_t> address_limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0)
        address_limit = 0;  // not known: as under the tightest
    else if (limit.rlim_cur != RLIM_INFINITY)
        address_limit = limit.rlim_cur;
    mallopt(M_ARENA_MAX, command_arenas(address_limit));
    mallopt(M_MMAP_THRESHOLD, command_mmap_threshold);
    static_cast<void>(grow_stack());
}

}  // namespace qrb::platform
