// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/notes.h"

#include "text/printable.h"

namespace qrb::crosscheck {

// Runs the hook, if one is set, before the line is written, then counts it by its weight.
void Notes::say(std::string_view file, long line, std::string_view what, Weight weight) {
    if (before_) before_();
    text::report_line(err_, file, line, what);
    ++(weight == Weight::advisory ? advisories_ : problems_);
}

}  // namespace qrb::crosscheck
