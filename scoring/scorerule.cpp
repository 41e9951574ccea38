// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/scorerule.h"

#include "record/limits.h"
#include "scoring/distance.h"
#include "scoring/iaru.h"
#include "scoring/locator.h"
#include "scoring/locatorproblem.h"
#include "scoring/points.h"
#include "scoring/shown.h"
#include "text/ascii.h"

namespace qrb::scoring {

// Turns a rule's name into a Rule and back, and measures one contact under it. measure() splits by
// rule: iaru works in double precision from the two locators' centres, while rsgb and km take the
// screen's path through convert_locator, great_circle and score. A locator that cannot be measured
// returns early with problem set and km and points still 0.
std::optional<Rule> rule_named(std::string_view name) {
    if (name == "rsgb") return Rule::rsgb;
    if (name == "km") return Rule::km;
    if (name == "iaru") return Rule::iaru;
    return std::nullopt;
}

const char* rule_name(Rule rule) {
    switch (rule) {
    case Rule::rsgb: return "rsgb";
    case Rule::km: return "km";
    case Rule::iaru: return "iaru";
    }
    return "";
}

std::string screen_locator_problem(std::string_view typed) {
    if (text::uppercase(typed) == "NIL") return "";
    return locator_problem(typed);
}

Measured measure(Rule rule, int band, const std::string& home, std::string_view locator) {
    Measured measured;
    if (rule == Rule::iaru) {
        const std::optional<LocatorCentre> from = locator_centre(home);
        const std::optional<LocatorCentre> to = locator_centre(locator);
        if (!from || !to) {
            measured.problem = "locator '" + std::string(locator) + "' is no locator of four or six characters";
            return measured;
        }
        const double km = iaru_distance(*from, *to);
        measured.km = iaru_km(km);
        measured.points = iaru_points(km);
        measured.square = to->square;
        return measured;
    }
    const std::string other = text::uppercase(locator);
    // "NIL" is caught first because screen_locator_problem returns "" for it, and the conversion
    // below would then run on a word that is no place.
    measured.problem = other == "NIL" ? "locator 'NIL' is not a place" : screen_locator_problem(locator);
    if (!measured.problem.empty()) return measured;
    const LocatorConversion h = convert_locator(home);
    const LocatorConversion o = convert_locator(other);
    const GreatCircle path = great_circle(h.loclat, h.loclong, o.loclat, o.loclong);
    measured.km = shown_km(path.distkm);
    // Only the points are kept from score(), so the longest distance can start at 0. For 120.5 km
    // the km rule gives 120; rsgb gives trunc(119.5 / 50) = 2 steps, so 5 points.
    measured.points = static_cast<long>(
        score(path.distkm, rule == Rule::km ? scoring_per_km : scoring_rsgb, static_cast<int16_t>(band), 0).points);
    return measured;
}

}  // namespace qrb::scoring
