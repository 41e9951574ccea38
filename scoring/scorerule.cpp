#include "scoring/scorerule.h"

#include "record/limits.h"
#include "scoring/distance.h"
#include "scoring/iaru.h"
#include "scoring/locator.h"
#include "scoring/locatorproblem.h"
#include "scoring/points.h"
#include "scoring/shown.h"
#include "text/ascii.h"

std::optional<Rule> rulenamed(std::string_view name) {
    if (name == "rsgb") return Rule::rsgb;
    if (name == "km") return Rule::km;
    if (name == "iaru") return Rule::iaru;
    return std::nullopt;
}

const char* rulename(Rule rule) {
    switch (rule) {
    case Rule::rsgb: return "rsgb";
    case Rule::km: return "km";
    case Rule::iaru: return "iaru";
    }
    return "";
}

std::string screenlocatorproblem(std::string_view typed) {
    if (uppercase(typed) == "NIL") return "";
    return locatorproblem(typed);
}

Measured measure(Rule rule, int band, const std::string& home, std::string_view locator) {
    Measured measured;
    if (rule == Rule::iaru) {
        const std::optional<LocatorCentre> from = locatorcentre(home);
        const std::optional<LocatorCentre> to = locatorcentre(locator);
        if (!from || !to) {
            measured.problem = "locator '" + std::string(locator) + "' is no locator of four or six characters";
            return measured;
        }
        const double km = iarudistance(*from, *to);
        measured.km = iarukm(km);
        measured.points = iarupoints(km);
        measured.square = to->square;
        return measured;
    }
    const std::string other = uppercase(locator);
    measured.problem = other == "NIL" ? "locator 'NIL' is not a place" : screenlocatorproblem(locator);
    if (!measured.problem.empty()) return measured;
    const LocatorConversion h = convertlocator(home);
    const LocatorConversion o = convertlocator(other);
    const GreatCircle path = greatcircle(h.loclat, h.loclong, o.loclat, o.loclong);
    measured.km = shownkm(path.distkm);
    measured.points = static_cast<long>(
        score(path.distkm, rule == Rule::km ? scoringperkm : scoringrsgb, static_cast<int16_t>(band), 0).points);
    return measured;
}
