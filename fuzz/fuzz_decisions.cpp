// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a decisions file for "qrbtally check --decisions". The
// reading never crashes or hangs; it gives decisions, each naming a log and
// with its reason, or a problem at a line and column of the file, in
// printable text.
#include <cstdint>
#include <string>
#include <vector>

#include "crosscheck/decisions.h"
#include "fuzz/fuzzcheck.h"

using qrb::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const std::optional<std::vector<qrb::crosscheck::Decision>> decisions =
        qrb::crosscheck::decisions_of_text(text, "decisions.toml", problem);
    if (decisions) {
        check(problem.empty(), "decisions read, with a problem");
        for (const qrb::crosscheck::Decision& d : *decisions) {
            check(!d.call.empty() && d.band > 0 && !d.reason.empty(), "a decision without its log or reason");
            const bool on_qso = d.action == qrb::crosscheck::Action::reinstate ||
                                d.action == qrb::crosscheck::Action::void_qso;
            check(!on_qso || d.qso_line || (d.qso_minute && !d.qso_call.empty()), "a QSO decision naming no QSO");
            check(d.action != qrb::crosscheck::Action::shift_time || d.minutes != 0, "a shift of no minutes");
        }
    } else {
        check(problem.rfind("decisions.toml:", 0) == 0, "a problem without its place");
        check(qrb::fuzz::printable(problem, ""), "a problem with unprintable bytes");
    }
    return 0;
}
