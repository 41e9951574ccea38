#include "scoring/locatorproblem.h"

#include "record/limits.h"
#include "scoring/locatorcheck.h"
#include "text/ascii.h"
#include "text/printable.h"

std::string locatorproblem(std::string_view typed) {
    // Made only for a problem: nearly every locator of a log has none.
    const auto quoted = [typed] { return "locator '" + printable(typed) + "'"; };
    if (typed.size() != locatorlength)
        return quoted() + " is not six characters (it has " + std::to_string(typed.size()) + ")";
    const int place = locatorcheck::first_bad_place_in_any_case(typed);
    if (place == 0) return "";
    const auto at = static_cast<size_t>(place - 1);
    return quoted() + " has '" + printable(uppercase(typed.substr(at, 1))) + "' at position " + std::to_string(place) +
           " (allowed there: " + loclowest[at] + " to " + lochighest[at] + ")";
}
