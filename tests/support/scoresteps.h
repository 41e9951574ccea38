// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a score as an entrant's page or its text report shows them,
// added up as a reader would: each figure read from the page alone.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace qrb::test {

// Figures in order, as shown: "410" begins them, "-300" and "+150" (or "0") add,
// "= 3800" is the sum so far, "x 2" or "\u00d7 2" multiplies it. "" when
// they add up, each sum agreeing and the last equal to `checked`; else
// what did not.
inline std::string score_problem(const std::vector<std::string>& figures, long checked) {
    if (figures.empty()) return "no figures";
    long sum = 0;
    bool last_a_sum = false;
    for (std::size_t n = 0; n < figures.size(); ++n) {
        std::string figure = figures[n];
        std::string how = "+";
        for (const char* sign : {"= ", "x ", "\u00d7 "})
            if (figure.starts_with(sign)) {
                how = sign;
                figure.erase(0, how.size());
            }
        char* end = nullptr;
        const long value = std::strtol(figure.c_str(), &end, 10);
        if (figure.empty() || *end != '\0') return "figure " + std::to_string(n + 1) + " is no number: " + figures[n];
        if (value != 0 && (figure[0] == '+' || figure[0] == '-') != (how == "+" && n > 0))
            return "figure " + std::to_string(n + 1) + " is signed where it should not be, or not where it should: " +
                   figures[n];
        last_a_sum = how == "= ";
        if (how == "+") sum += value;
        else if (last_a_sum && value != sum)
            return "figure " + std::to_string(n + 1) + " says " + figures[n] + " where the figures above make " +
                   std::to_string(sum);
        else if (!last_a_sum) sum *= value;
    }
    if (!last_a_sum) return "the last figure is no sum";
    if (sum != checked) return "the figures make " + std::to_string(sum) + ", the checked score is " + std::to_string(checked);
    return "";
}

}  // namespace qrb::test
