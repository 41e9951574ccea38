// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a rules file for "qrbtally check --rules". The reading
// never crashes or hangs; it gives rules, or a problem at a line and column
// of the file, in printable text.
#include <cstdint>
#include <string>

#include "crosscheck/rules.h"
#include "fuzz/fuzzcheck.h"

using qrb::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const std::optional<qrb::crosscheck::ContestRules> rules =
        qrb::crosscheck::rules_of_text(text, "rules.toml", problem);
    if (rules) {
        check(problem.empty(), "rules read, with a problem");
        const qrb::crosscheck::CrossCheckSettings& matching = rules->matching;
        check(!matching.period || matching.period->begin < matching.period->end, "a period that ends before it starts");
        check(matching.window >= 0 && matching.window <= 1440, "a window out of range");
        for (const qrb::crosscheck::BandRule& band : rules->bands)
            check(band.band > 0 && band.multiplier >= 1, "a band out of range");
        for (const qrb::crosscheck::Category& category : rules->categories) {
            check(!category.sections.empty(), "a category no section enters");
            check(!category.period || category.period->begin < category.period->end, "a category's period backwards");
            check(!category.limit || (category.limit->minutes > 0 && category.limit->periods >= 1 &&
                                      (category.limit->periods == 1 || category.limit->pause > 0)),
                  "a time limit out of range");
        }
    } else {
        check(problem.rfind("rules.toml:", 0) == 0, "a problem without its place");
        check(qrb::fuzz::printable(problem, ""), "a problem with unprintable bytes");
    }
    return 0;
}
