// SPDX-License-Identifier: GPL-3.0-or-later
// How far a long command has gone, on standard error when that is a
// terminal: one line redrawn in place ("qrbtally check: 4,200 of 10,000
// logs read"), shown only once the run has lasted a second, at most ten
// times a second, and wiped before the command's last words. Nothing at
// all where standard error is a file or a pipe.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace qrb::cli {

class Progress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Shown on err when `shown` (err is a terminal); clock for the tests.
    Progress(std::FILE* err, bool shown, Clock clock = std::chrono::steady_clock::now);
    // On err itself when it is a terminal.
    static Progress on_terminal(std::FILE* err);

    // `done` of `total` things `what` ("logs read"); from any thread.
    void update(std::size_t done, std::size_t total, const char* what);
    // The line wiped, so that what is said next starts a line of its own.
    void wipe();

private:
    std::FILE* err_;
    bool shown_;
    Clock clock_;
    std::chrono::steady_clock::time_point start_, last_{};
    std::size_t drawn_ = 0;  // the width of the line on the terminal; 0 when none
    std::mutex mutex_;
};

// 3074405 as "3,074,405".
std::string grouped(long long number);

}  // namespace qrb::cli
