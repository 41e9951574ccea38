// SPDX-License-Identifier: GPL-3.0-or-later
// Work on many items side by side on a few threads, a batch at a time, the
// results handed over on the calling thread in the items' order: what is
// made for a batch is all that is held at once.
#pragma once

#include <cstddef>
#include <functional>

namespace qrb::crosscheck {

// Items 0 to count - 1 in batches of `batch` (from 0, so item i's slot in
// its batch is i % batch): make(item, worker) for each item of a batch, on
// `workers` threads, the calling one among them, worker from 0 to workers - 1;
// then hand(item) for each, in order, on the calling thread. An exception
// thrown by make() is thrown again once the batch's threads have ended,
// before its items are handed over.
void in_batches(std::size_t count, std::size_t workers, std::size_t batch,
                const std::function<void(std::size_t, std::size_t)>& make,
                const std::function<void(std::size_t)>& hand);

// The threads worth running: the machine's cores, from 1 to `most`.
std::size_t cores_up_to(std::size_t most);

}  // namespace qrb::crosscheck
