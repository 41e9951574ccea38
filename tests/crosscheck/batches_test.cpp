// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/batches.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qrb::crosscheck {

namespace {

// Each share of every job is done once, and the jobs of a run share one
// set of threads: a hundred jobs of eight workers run on the caller and
// the few threads of the pool (as many as the largest job of the run
// wanted), not on eight hundred.
TEST(WorkerPool, EveryShareOnceOnThreadsKeptForTheRun) {
    std::mutex guard;
    std::set<std::thread::id> threads;
    for (int job = 0; job < 100; ++job) {
        std::vector<std::atomic<int>> done(8);
        run_workers(8, [&](std::size_t worker) {
            ++done[worker];
            const std::lock_guard<std::mutex> hold(guard);
            threads.insert(std::this_thread::get_id());
        });
        for (std::size_t w = 0; w < done.size(); ++w) ASSERT_EQ(done[w], 1) << "job " << job << " worker " << w;
    }
    EXPECT_LE(threads.size(), pool_threads() + 1);
    EXPECT_LE(pool_threads(), 15U) << "no job of the run had more than 16 workers";
    EXPECT_TRUE(threads.count(std::this_thread::get_id())) << "share 0 is the calling thread's";
}

// A job given from inside a job is done by the worker that gives it, and
// a fault of any share reaches the caller once every share has ended.
TEST(WorkerPool, InnerJobsAndFaults) {
    std::atomic<int> inner{0};
    run_workers(4, [&](std::size_t) {
        const std::thread::id outer = std::this_thread::get_id();
        run_workers(3, [&](std::size_t) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            ++inner;
        });
    });
    EXPECT_EQ(inner, 12);

    std::atomic<int> ended{0};
    EXPECT_THROW(run_workers(6,
                             [&](std::size_t worker) {
                                 ++ended;
                                 if (worker == 3) throw std::runtime_error("share 3");
                             }),
                 std::runtime_error);
    EXPECT_EQ(ended, 6);
    // The pool works on after a fault.
    std::atomic<std::size_t> sum{0};
    share_out(0, 1000, 5, [&](std::size_t item, std::size_t) { sum += item; });
    EXPECT_EQ(sum, 999U * 1000U / 2U);
}

// Jobs given from two threads at once: one runs on the pool, the other on
// its caller alone, and both are done whole.
TEST(WorkerPool, TwoCallersAtOnce) {
    std::atomic<int> a{0}, b{0};
    std::thread other([&] {
        for (int job = 0; job < 50; ++job) run_workers(4, [&](std::size_t) { ++b; });
    });
    for (int job = 0; job < 50; ++job) run_workers(4, [&](std::size_t) { ++a; });
    other.join();
    EXPECT_EQ(a, 200);
    EXPECT_EQ(b, 200);
}

// --jobs sets the workers; without it they are the CPUs the process may
// use, and never fewer than two.
TEST(WorkerPool, WorkersFromJobsOrTheMask) {
    set_jobs(3);
    EXPECT_EQ(worker_limit(), 3U);
    EXPECT_EQ(cores_up_to(2), 2U);
    EXPECT_EQ(cores_up_to(16), 3U);
    set_jobs(1);
    EXPECT_EQ(cores_up_to(16), 1U);
    set_jobs(0);
    EXPECT_EQ(worker_limit(), std::max<std::size_t>(usable_cpus(), 2));
    // A thread held to one CPU, as taskset -c 0 holds a process, may use one.
    std::size_t held = 0;
    std::thread one([&] {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &mask)) {
                CPU_ZERO(&mask);
                CPU_SET(cpu, &mask);
                break;
            }
        ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof mask, &mask), 0);
        held = usable_cpus();
    });
    one.join();
    EXPECT_EQ(held, 1U);
}

// Sorted side by side, split into parts by rank, the items come out as
// std::sort leaves them, for any count of workers and of items (up to 15
// parts, one part, none).
TEST(WorkerPool, SortedSideBySideAsStdSortLeavesThem) {
    std::mt19937 random(33);
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{100'003},
                                  std::size_t{250'001}}) {
        std::vector<std::pair<int, std::size_t>> items(size);
        // Many equal first values: the second makes the order total.
        for (std::size_t i = 0; i < size; ++i) items[i] = {static_cast<int>(random() % 97), i};
        std::shuffle(items.begin(), items.end(), random);
        std::vector<std::pair<int, std::size_t>> expected = items;
        std::sort(expected.begin(), expected.end());
        for (const std::size_t workers : {1, 2, 3, 5, 8, 15}) {
            std::vector<std::pair<int, std::size_t>> sorted = items;
            sort_side_by_side(sorted, workers);
            EXPECT_TRUE(sorted == expected) << size << " items on " << workers << " workers";
        }
    }
}

// Parts of an array split only between runs: every bound is where a run
// starts (or the end), they rise from 0 to the count, and a run longer
// than a part leaves the parts after it empty rather than split.
TEST(WorkerPool, PartsSplitOnlyBetweenRuns) {
    struct Case {
        std::vector<int> runs;  // the item's run, runs in order
        std::size_t parts;
        std::vector<std::size_t> bounds;
    };
    const std::vector<Case> cases = {
        {{}, 3, {0, 0, 0, 0}},
        {{1, 2, 3, 4, 5, 6}, 1, {0, 6}},
        {{1, 2, 3, 4, 5, 6}, 3, {0, 2, 4, 6}},
        {{1, 1, 1, 2, 2, 3}, 2, {0, 3, 6}},         // 3 starts a run: kept
        {{1, 1, 1, 1, 2, 3}, 2, {0, 4, 6}},         // 3 is within a run: moved on to the next run's start
        {{1, 1, 1, 1, 1, 2}, 3, {0, 5, 5, 6}},      // one long run: the middle part empty
        {{7, 7, 7, 7}, 4, {0, 4, 4, 4, 4}},         // a single run is one part
        {{1, 2}, 5, {0, 0, 0, 1, 1, 2}},            // more parts than items
    };
    for (const Case& c : cases) {
        const std::vector<std::size_t> bounds =
            whole_parts(c.runs.size(), c.parts, [&](std::size_t i) { return c.runs[i] == c.runs[i - 1]; });
        EXPECT_EQ(bounds, c.bounds) << c.runs.size() << " items in " << c.parts << " parts";
    }
}

}  // namespace

}  // namespace qrb::crosscheck
