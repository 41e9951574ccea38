// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting on a device (a printer, a pipe, a FIFO, a slow disk) never blocks
// the program for good: every wait has a deadline, is cut into short slices
// and looks at the stop flag between them, so SIGTERM or SIGHUP is acted on
// within a fraction of a second.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string_view>
#include <utility>

namespace qrb::platform {

using DeviceClock = std::chrono::steady_clock;

// How often every wait of the program, on a key or a device, looks at the
// stop flag.
constexpr int stop_check_ms = 250;

// How long a device operation may take before it counts as failed.
constexpr std::chrono::milliseconds default_device_limit{10'000};

// The whole milliseconds of a wait (a poll timeout, a pause) that lasts
// `left`, at most `at_most` and at least 0. Rounded up: a wait rounded down
// ends before its time, and the last part of a millisecond becomes a run of
// zero-length polls.
int wait_ms(DeviceClock::duration left, int at_most);

class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds limit) : end_(DeviceClock::now() + limit), note_at_(end_) {}
    // One that also calls `note` (when it is set) once the wait has lasted
    // `note_after`, so the operator can be told what the program waits for.
    Deadline(std::chrono::milliseconds limit, std::chrono::milliseconds note_after, std::function<void()> note)
        : end_(DeviceClock::now() + limit), note_at_(DeviceClock::now() + note_after), note_(std::move(note)) {}
    // Every wait looks at the clock here between its slices: a note that
    // is due is given here, once.
    bool passed() const;
    // The wait to the deadline, or to the note while it is still to come,
    // in milliseconds as wait_ms gives them.
    int slice(int at_most) const;

private:
    DeviceClock::time_point end_;
    DeviceClock::time_point note_at_;
    mutable std::function<void()> note_;
};

enum class WriteEnd { done, failed, timed_out };

using WriteCall = std::function<ssize_t(int fd, const char* data, size_t size)>;

// Writes every byte to a descriptor, going on after partial writes and
// interruptions. A non-blocking descriptor that has no room is waited on
// until the deadline; while it waits, a stop signal throws Interrupted (a
// regular file never waits, so writing one never throws).
// On `failed` errno says why (a write that takes nothing is ENOSPC).
WriteEnd write_before(int fd, std::string_view bytes, const Deadline& deadline, const WriteCall& write);
WriteEnd write_before(int fd, std::string_view bytes, const Deadline& deadline);

// Sleeps for up to `ms` milliseconds; returns early, with true, when a stop
// signal has arrived.
bool pause_unless_stopped(int ms);
// The same inside an operation that a stop ends: throws Interrupted.
void pause_or_stop(int ms);

// Makes an open descriptor non-blocking, or blocking again.
void set_nonblocking(int fd, bool on);

}  // namespace qrb::platform
