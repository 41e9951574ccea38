#include "scoring/locatorproblem.h"

#include "record/limits.h"
#include "scoring/locator.h"
#include "text/ascii.h"
#include "text/printable.h"

std::string locatorproblem(std::string_view typed) {
    // Made only for a problem: nearly every locator of a log has none.
    const auto quoted = [typed] { return "locator '" + printable(typed) + "'"; };
    if (typed.size() != locatorlength)
        return quoted() + " is not six characters (it has " + std::to_string(typed.size()) + ")";
    const std::string locator = uppercase(typed);
    const int place = firstbadplace(locator);
    if (place == 0) return "";
    const auto at = static_cast<size_t>(place - 1);
    return quoted() + " has '" + printable(locator.substr(at, 1)) + "' at position " + std::to_string(place) +
           " (allowed there: " + loclowest[at] + " to " + lochighest[at] + ")";
}
