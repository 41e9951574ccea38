// SPDX-License-Identifier: GPL-3.0-or-later
// Work side by side on a few threads: a fixed set of workers, or many items
// a batch at a time, the results handed over on the calling thread in the
// items' order, so that what is made for a batch is all that is held.
// The threads are one pool for the whole run, started when first needed,
// each with a bounded stack; a job given from inside a job, or while
// another thread's job is under way, is done by its caller alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace qrb::crosscheck {

// work(0) to work(workers - 1) side by side, work(0) on the calling thread;
// the first fault of any of them is thrown here once all have ended. Where
// the system gives no more threads, the calling thread does the rest of
// the work itself, after its own.
void run_workers(std::size_t workers, const std::function<void(std::size_t)>& work);

// work(item, worker) for items begin to end - 1, shared out as they come
// among up to `workers` workers (run_workers), worker from 0.
void share_out(std::size_t begin, std::size_t end, std::size_t workers,
               const std::function<void(std::size_t, std::size_t)>& work);

// Items 0 to count - 1 in batches of `batch` (from 0, so item i's slot in
// its batch is i % batch): make(item, worker) for each item of a batch,
// shared out (share_out); then hand(item) for each, in order, on the
// calling thread. A fault of make() is thrown before its batch is handed
// over.
void in_batches(std::size_t count, std::size_t workers, std::size_t batch,
                const std::function<void(std::size_t, std::size_t)>& make,
                const std::function<void(std::size_t)>& hand);

// The bounds of `parts` parts of items 0 to count - 1 (parts + 1 of them,
// from 0 to count), each near count * p / parts but moved on past the
// items joined(i) says go with the one before, so that no run of such
// items is split between parts.
std::vector<std::size_t> whole_parts(std::size_t count, std::size_t parts,
                                     const std::function<bool(std::size_t)>& joined);

// The threads the pool has started so far, the calling threads not counted.
std::size_t pool_threads();

// The CPUs this process may run on (its affinity mask, as taskset sets it).
std::size_t usable_cpus();
// The workers of a run, the calling thread among them: as set by
// set_jobs (--jobs N), else the usable CPUs, and at least two, so that
// under a mask of one CPU a worker still runs beside the main thread.
// Set before the first job; 0 goes back to the CPUs.
void set_jobs(std::size_t jobs);
std::size_t worker_limit();
// The threads worth running: worker_limit(), from 1 to `most`.
std::size_t cores_up_to(std::size_t most);

// std::sort(items, before) side by side on up to `workers`, in place: the
// items are first split into parts by rank, each split an nth_element of
// its range, the splits of a level side by side; then the parts are sorted
// each on its own. Unlike merging sorted parts it needs no room beside the
// items. Under a total order (no two items equal unless alike in every
// way) the result is std::sort's whatever the workers.
template <class T, class Before = std::less<T>>
void sort_side_by_side(std::vector<T>& items, std::size_t workers, Before before = {}) {
    constexpr std::size_t smallest_part = 1 << 14;
    const std::size_t parts = std::clamp<std::size_t>(items.size() / smallest_part, 1, std::max<std::size_t>(workers, 1));
    const auto at = [&](std::size_t p) { return items.begin() + static_cast<std::ptrdiff_t>(items.size() * p / parts); };
    // Ranges of parts still to split, halved at each level.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    if (parts > 1) ranges.emplace_back(0, parts);
    while (!ranges.empty()) {
        share_out(0, ranges.size(), workers, [&](std::size_t r, std::size_t /*worker*/) {
            const auto [first, last] = ranges[r];
            std::nth_element(at(first), at((first + last) / 2), at(last), before);
        });
        std::vector<std::pair<std::size_t, std::size_t>> halves;
        for (const auto& [first, last] : ranges)
            for (const auto& half : {std::pair{first, (first + last) / 2}, std::pair{(first + last) / 2, last}})
                if (half.second - half.first > 1) halves.push_back(half);
        ranges = std::move(halves);
    }
    run_workers(parts, [&](std::size_t p) { std::sort(at(p), at(p + 1), before); });
}

}  // namespace qrb::crosscheck
