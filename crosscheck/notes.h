// SPDX-License-Identifier: GPL-3.0-or-later
// What a check says of its logs on standard error, as FILE:LINE: what,
// each word weighed: a problem in a log (lines skipped or flagged, a record
// count that disagrees, a file cut short, a log left out for a fault) makes
// the run's status 1; an advisory note (a multiplier or period taken from
// the headers, an older submission set aside, a decision applied) leaves it
// 0. A new kind of word is made advisory by the one flag it is said with.
#pragma once

#include <cstdio>
#include <functional>
#include <string_view>

namespace qrb::crosscheck {

enum class Weight { problem, advisory };

class Notes {
public:
    explicit Notes(std::FILE* err) : err_(err) {}

    // Said at once, bytes outside printable ASCII escaped; line 0 for the
    // file as a whole.
    void say(std::string_view file, long line, std::string_view what, Weight weight = Weight::problem);
    void advise(std::string_view file, long line, std::string_view what) {
        say(file, line, what, Weight::advisory);
    }

    // Called before each word is said: a progress line is wiped first.
    void before_saying(std::function<void()> hook) { before_ = std::move(hook); }

    long problems() const { return problems_; }
    long advisories() const { return advisories_; }

private:
    std::FILE* err_;
    long problems_ = 0;
    long advisories_ = 0;
    std::function<void()> before_;
};

}  // namespace qrb::crosscheck
