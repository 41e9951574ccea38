// SPDX-License-Identifier: GPL-3.0-or-later
// Memory held from the start and let go when memory runs out, so that the
// rescue of the contest and the way out (the terminal put back, a message)
// find what they need however full the memory was.
#pragma once

#include <cstddef>

namespace qrb::platform {

// Takes the bytes and touches every page of them, so they are the
// program's own and not only promised.
void hold_memory_reserve(std::size_t bytes);
// Gives them back; safe to call when nothing is held.
void release_memory_reserve();

}  // namespace qrb::platform
