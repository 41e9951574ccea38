// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/batches.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace qrb::crosscheck {

void run_workers(std::size_t workers, const std::function<void(std::size_t)>& work) {
    std::vector<std::exception_ptr> failed(workers);
    const auto guarded = [&](std::size_t worker) {
        try {
            work(worker);
        } catch (...) {
            failed[worker] = std::current_exception();
        }
    };
    std::vector<std::thread> others;
    others.reserve(workers);
    std::size_t started = 1;
    try {
        for (; started < workers; ++started) others.emplace_back(guarded, started);
    } catch (const std::system_error&) {
        // No thread to be had: what it would have done is done below.
    }
    guarded(0);
    for (std::size_t w = started; w < workers; ++w) guarded(w);
    for (std::thread& other : others) other.join();
    for (const std::exception_ptr& fault : failed)
        if (fault) std::rethrow_exception(fault);
}

void share_out(std::size_t begin, std::size_t end, std::size_t workers,
               const std::function<void(std::size_t, std::size_t)>& work) {
    if (begin >= end) return;
    std::atomic<std::size_t> next{begin};
    run_workers(std::clamp<std::size_t>(workers, 1, end - begin), [&](std::size_t worker) {
        for (std::size_t item = next++; item < end; item = next++) work(item, worker);
    });
}

void in_batches(std::size_t count, std::size_t workers, std::size_t batch,
                const std::function<void(std::size_t, std::size_t)>& make,
                const std::function<void(std::size_t)>& hand) {
    batch = std::max<std::size_t>(batch, 1);
    for (std::size_t begin = 0; begin < count; begin += batch) {
        const std::size_t end = std::min(count, begin + batch);
        share_out(begin, end, workers, make);
        for (std::size_t item = begin; item < end; ++item) hand(item);
    }
}

std::size_t cores_up_to(std::size_t most) {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(most, 1));
}

}  // namespace qrb::crosscheck
