// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/batches.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace qrb::crosscheck {

namespace {

// A worker's stack: the work shared out sorts, merges and formats, none of
// it deep; a bounded stack keeps a pool of many workers small.
constexpr std::size_t stack_bytes = std::size_t{1} << 20;

std::atomic<std::size_t> jobs_given{0};  // --jobs; 0 when not given

// True on a pool's thread, and on any thread while it runs a share of a
// job: a job given from inside a job is done on that thread alone.
thread_local bool inside_job = false;

// The run's workers: threads started when first needed and kept until the
// process ends, each waiting for the next job. One job at a time: a second
// caller, on another thread, does its work alone meanwhile.
class WorkerPool {
public:
    ~WorkerPool() {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (::getpid() == owner_)
            for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
    }

    std::size_t threads() {
        const std::lock_guard<std::mutex> hold(mutex_);
        return threads_.size();
    }

    void run(std::size_t workers, const std::function<void(std::size_t)>& work) {
        std::unique_lock<std::mutex> one_job(busy_, std::try_to_lock);
        // A child forked after the threads started has none of them.
        if (workers <= 1 || inside_job || !one_job.owns_lock() || (!threads_.empty() && ::getpid() != owner_)) {
            alone(workers, work);
            return;
        }
        std::vector<std::exception_ptr> failed(workers);
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            start_threads(workers - 1);
            job_ = &work;
            failed_ = &failed;
            workers_ = workers;
            next_ = 1;
            unfinished_ = workers - 1;
            ++generation_;
        }
        wake_.notify_all();
        inside_job = true;
        guarded(0, work, failed);
        // Shares no thread has taken, for want of threads, are done here.
        for (std::size_t worker = claim(); worker != 0; worker = claim()) {
            guarded(worker, work, failed);
            finished();
        }
        inside_job = false;
        {
            std::unique_lock<std::mutex> hold(mutex_);
            done_.wait(hold, [&] { return unfinished_ == 0; });
            job_ = nullptr;
        }
        for (const std::exception_ptr& fault : failed)
            if (fault) std::rethrow_exception(fault);
    }

private:
    static void guarded(std::size_t worker, const std::function<void(std::size_t)>& work,
                        std::vector<std::exception_ptr>& failed) {
        try {
            work(worker);
        } catch (...) {
            failed[worker] = std::current_exception();
        }
    }

    static void alone(std::size_t workers, const std::function<void(std::size_t)>& work) {
        std::vector<std::exception_ptr> failed(std::max<std::size_t>(workers, 1));
        const bool was_inside = inside_job;
        inside_job = true;
        for (std::size_t worker = 0; worker < failed.size(); ++worker) guarded(worker, work, failed);
        inside_job = was_inside;
        for (const std::exception_ptr& fault : failed)
            if (fault) std::rethrow_exception(fault);
    }

    // The next share of the job, or 0 when every share is taken.
    std::size_t claim() {
        const std::lock_guard<std::mutex> hold(mutex_);
        return job_ && next_ < workers_ ? next_++ : 0;
    }

    void finished() {
        bool last = false;
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            last = --unfinished_ == 0;
        }
        if (last) done_.notify_all();
    }

    // Up to `wanted` threads; where the system gives no more, fewer.
    void start_threads(std::size_t wanted) {
        if (threads_.size() >= wanted || refused_) return;
        owner_ = ::getpid();
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) return;
        pthread_attr_setstacksize(&attributes, stack_bytes);
        while (threads_.size() < wanted) {
            pthread_t thread;
            if (pthread_create(&thread, &attributes, &WorkerPool::thread_main, this) != 0) {
                refused_ = true;  // asked again at every job, it would cost a failed call each time
                break;
            }
            threads_.push_back(thread);
        }
        pthread_attr_destroy(&attributes);
    }

    static void* thread_main(void* pool) {
        static_cast<WorkerPool*>(pool)->serve();
        return nullptr;
    }

    void serve() {
        inside_job = true;
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> hold(mutex_);
        for (;;) {
            wake_.wait(hold, [&] { return stopping_ || (job_ && generation_ != seen && next_ < workers_); });
            if (stopping_) return;
            seen = generation_;
            while (job_ && next_ < workers_) {
                const std::size_t worker = next_++;
                const std::function<void(std::size_t)>& work = *job_;
                std::vector<std::exception_ptr>& failed = *failed_;
                hold.unlock();
                guarded(worker, work, failed);
                hold.lock();
                if (--unfinished_ == 0) done_.notify_all();
            }
        }
    }

    std::mutex busy_;   // held by the caller of the job under way
    std::mutex mutex_;  // guards what follows
    std::condition_variable wake_, done_;
    std::vector<pthread_t> threads_;
    pid_t owner_ = 0;  // the process that started the threads
    bool refused_ = false;
    bool stopping_ = false;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::vector<std::exception_ptr>* failed_ = nullptr;
    std::size_t workers_ = 0;
    std::size_t next_ = 0;        // the next share to be taken
    std::size_t unfinished_ = 0;  // shares from 1 not yet done
    std::uint64_t generation_ = 0;
};

WorkerPool& the_pool() {
    static WorkerPool pool;
    return pool;
}

}  // namespace

void run_workers(std::size_t workers, const std::function<void(std::size_t)>& work) { the_pool().run(workers, work); }

std::size_t pool_threads() { return the_pool().threads(); }

std::vector<std::size_t> whole_parts(std::size_t count, std::size_t parts,
                                     const std::function<bool(std::size_t)>& joined) {
    std::vector<std::size_t> bounds{0};
    for (std::size_t p = 1; p < parts; ++p) {
        std::size_t at = std::max(count * p / parts, bounds.back());
        while (at != count && at != 0 && joined(at)) ++at;
        bounds.push_back(at);
    }
    bounds.push_back(count);
    return bounds;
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

std::size_t usable_cpus() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) return std::max(CPU_COUNT(&mask), 1);
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

void set_jobs(std::size_t jobs) { jobs_given = jobs; }

std::size_t worker_limit() {
    if (const std::size_t given = jobs_given; given > 0) return given;
    // Under a mask of one CPU a worker still runs beside the main thread.
    static const std::size_t cpus = std::max<std::size_t>(usable_cpus(), 2);
    return cpus;
}

std::size_t cores_up_to(std::size_t most) {
    return std::clamp<std::size_t>(worker_limit(), 1, std::max<std::size_t>(most, 1));
}

}  // namespace qrb::crosscheck
