// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/projection.h"

#include <cmath>
#include <string>

#include "scoring/distance.h"
#include "scoring/locator.h"
#include "text/ascii.h"

namespace qrb::report {

namespace {

constexpr double degree = 3.14159265358979323846 / 180.0;

}  // namespace

Projection::Projection(scoring::LocatorCentre centre, double km_per_unit)
    : centre_(centre), km_per_unit_(km_per_unit) {}

MapPoint Projection::place(const Polar& polar) const {
    const double r = polar.km / km_per_unit_;
    return {r * std::sin(polar.bearing * degree), -r * std::cos(polar.bearing * degree)};
}

Polar Projection::polar(double lat, double lon) const {
    scoring::LocatorCentre there;
    there.lat = lat;
    there.lon = lon;
    const double lat1 = centre_.lat * degree, lat2 = lat * degree, dlon = (lon - centre_.lon) * degree;
    const double east = std::sin(dlon) * std::cos(lat2);
    const double north = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon);
    double bearing = std::atan2(east, north) / degree;
    if (bearing < 0) bearing += 360;
    return {scoring::iaru_distance(centre_, there), bearing};
}

std::optional<Polar> qso_polar(scoring::Rule rule, std::string_view home, std::string_view locator) {
    const std::optional<scoring::LocatorCentre> from = scoring::locator_centre(home);
    const std::optional<scoring::LocatorCentre> to = scoring::locator_centre(locator);
    if (!from || !to || from->square) return std::nullopt;
    if (rule != scoring::Rule::iaru && to->square) return std::nullopt;
    // The screen's converter and great circle, on the centres as it stores them.
    const scoring::LocatorConversion h = scoring::convert_locator(text::uppercase(home));
    float otherlat = static_cast<float>(to->lat), otherlong = static_cast<float>(to->lon);
    if (!to->square) {
        const scoring::LocatorConversion o = scoring::convert_locator(text::uppercase(locator));
        otherlat = o.loclat;
        otherlong = o.loclong;
    }
    const scoring::GreatCircle path = scoring::great_circle(h.loclat, h.loclong, otherlat, otherlong);
    const double km = rule == scoring::Rule::iaru ? scoring::iaru_distance(*from, *to) : path.distkm;
    return Polar{km, path.bearing};
}

}  // namespace qrb::report
