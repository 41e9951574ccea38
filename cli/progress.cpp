// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress.h"

#include <unistd.h>

namespace qrb::cli {

// Draws a progress line in place: a carriage return goes back to the line's start and spaces cover
// what is left of a wider one. update() and wipe() share the drawn width under one mutex, and
// wipe() puts it back to 0, after which the next update draws without the 100 ms wait.
Progress::Progress(std::FILE* err, bool shown, Clock clock)
    : err_(err), shown_(shown), clock_(std::move(clock)), start_(clock_()) {}

Progress Progress::on_terminal(std::FILE* err) { return Progress(err, isatty(fileno(err)) == 1); }

void Progress::update(std::size_t done, std::size_t total, const char* what) {
    if (!shown_) return;
    using namespace std::chrono_literals;
    const std::lock_guard<std::mutex> hold(mutex_);
    const auto now = clock_();
    if (now - start_ < 1s || (drawn_ > 0 && now - last_ < 100ms && done != total)) return;
    last_ = now;
    const std::string line = "qrbtally check: " + grouped(static_cast<long long>(done)) + " of " +
                             grouped(static_cast<long long>(total)) + " " + what;
    // Spaces over what a longer line left.
    const std::size_t width = line.size();
    std::fprintf(err_, "\r%s%*s", line.c_str(), static_cast<int>(drawn_ > width ? drawn_ - width : 0), "");
    std::fflush(err_);
    drawn_ = std::max(drawn_, width);
}

void Progress::wipe() {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (drawn_ == 0) return;
    std::fprintf(err_, "\r%*s\r", static_cast<int>(drawn_), "");
    std::fflush(err_);
    drawn_ = 0;
}

std::string grouped(long long number) {
    // Commas go in from the right, so the places still to come do not shift: 3074405 becomes
    // 3074,405 and then 3,074,405, with the sign put on last.
    std::string digits = std::to_string(number < 0 ? -number : number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    if (number < 0) digits.insert(0, 1, '-');
    return digits;
}

}  // namespace qrb::cli
