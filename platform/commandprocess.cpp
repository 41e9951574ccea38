// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandprocess.h"

#include <malloc.h>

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

void prepare_command_process() {
    std::signal(SIGXFSZ, SIG_IGN);
    mallopt(M_ARENA_MAX, command_arenas);
    mallopt(M_MMAP_THRESHOLD, command_mmap_threshold);
    static_cast<void>(grow_stack());
}

}  // namespace qrb::platform
