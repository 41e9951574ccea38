// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/locatorproblem.h"

#include "record/limits.h"
#include "scoring/locatorcheck.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::scoring {

std::string locator_problem(std::string_view typed) {
    // Made only for a problem: nearly every locator of a log has none.
    const auto quoted = [typed] { return "locator '" + text::printable(typed) + "'"; };
    // The length must be settled first: the check by place looks at six bytes only and would
    // accept a longer text that starts with a good locator.
    if (typed.size() != record::locator_length)
        return quoted() + " is not six characters (it has " + std::to_string(typed.size()) + ")";
    const int place = locator_check::first_bad_place_in_any_case(typed);
    if (place == 0) return "";
    const auto at = static_cast<size_t>(place - 1);
    // Shown in upper case, as the check judged it: "jo6aqm" is reported with 'A' at position 4,
    // allowed 0 to 9.
    return quoted() + " has '" + text::printable(text::uppercase(typed.substr(at, 1))) + "' at position " +
           std::to_string(place) + " (allowed there: " + loc_lowest[at] + " to " + loc_highest[at] + ")";
}

}  // namespace qrb::scoring
