// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/batches.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace qrb::crosscheck {

void in_batches(std::size_t count, std::size_t workers, std::size_t batch,
                const std::function<void(std::size_t, std::size_t)>& make,
                const std::function<void(std::size_t)>& hand) {
    workers = std::max<std::size_t>(workers, 1);
    batch = std::max<std::size_t>(batch, 1);
    for (std::size_t begin = 0; begin < count; begin += batch) {
        const std::size_t end = std::min(count, begin + batch);
        std::atomic<std::size_t> next{begin};
        std::vector<std::exception_ptr> failed(workers);
        const auto work = [&](std::size_t worker) {
            try {
                for (std::size_t item = next++; item < end; item = next++) make(item, worker);
            } catch (...) {
                failed[worker] = std::current_exception();
            }
        };
        std::vector<std::thread> others;
        for (std::size_t w = 1; w < workers && begin + w < end; ++w) others.emplace_back(work, w);
        work(0);
        for (std::thread& other : others) other.join();
        for (const std::exception_ptr& fault : failed)
            if (fault) std::rethrow_exception(fault);
        for (std::size_t item = begin; item < end; ++item) hand(item);
    }
}

std::size_t cores_up_to(std::size_t most) {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(most, 1));
}

}  // namespace qrb::crosscheck
