// SPDX-License-Identifier: GPL-3.0-or-later
// What every command without the screen (qrb, score, check) sets for its
// whole process before it reads anything.
#pragma once

#include <cstdint>
#include <optional>

namespace qrb::platform {

// The malloc arenas the process may have, under a limit of address space
// of `address_limit` bytes (none: no limit). Each arena past the main one
// reserves 64 MB of address space up front, and glibc would give each of
// up to 8 per core a thread of its own: 16 workers reserved about 612 MB
// for a contest that used 30 MB, and a limit of address space (ulimit -v)
// ran out long before the memory did. So the reserves of the arenas past
// two (the main one and one the workers share) take at most an eighth of
// a limit; without one, each thread of the largest worker pool and the
// main thread may have its own, so that the workers never queue on one
// arena's lock (reading a contest side by side on two arenas took as long
// as reading it on one thread).
int command_arenas(std::optional<std::uint64_t> address_limit);
inline constexpr int most_arenas = 17;  // 16 workers (crosscheck/batches) and the main thread

// A block of this size or more is mapped on its own and handed back to the
// system when freed. glibc raises its threshold after each such block is
// freed, so that later big arrays (a contest's pair array, its scratch)
// would come from the heap, whose freed room is never handed back and
// adds to the peak; a threshold set stays put.
inline constexpr int command_mmap_threshold = 1 << 20;

// The main thread's stack is grown to this depth at the start, while
// address space is left: under a limit of it (ulimit -v) a stack that has
// to grow when memory has run out cannot, and the unwinding of the
// out-of-memory exception itself would end in SIGSEGV instead of the
// message.
inline constexpr unsigned long reserved_stack_bytes = 256UL << 10;

// SIGXFSZ is ignored, so a write past the file-size limit (ulimit -f)
// fails with EFBIG and is reported as any failed write is, its temporary
// file removed, instead of ending the process with no word; malloc keeps
// to command_arenas arenas under the process's limit of address space and
// to command_mmap_threshold; the stack is grown to reserved_stack_bytes.
// SIGPIPE stays at its default: a command whose reader went away (check |
// head) ends quietly, as Unix commands do.
void prepare_command_process();

}  // namespace qrb::platform
