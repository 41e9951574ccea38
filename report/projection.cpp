// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/projection.h"

#include <cmath>
#include <string>

#include "scoring/distance.h"
#include "scoring/locator.h"
#include "text/ascii.h"

namespace qrb::report {

// Places points of the globe on a flat map around a centre, and measures distance and bearing from
// it. The place overloads that take coordinates all end in place_within, which uses the sine and
// cosine of the centre's latitude taken once in the constructor; the Polar overload only scales
// and turns a distance already known. QsoPlacer does not draw: it reads home once, then measures
// each locator with the scoring functions.
Projection::Projection(scoring::LocatorCentre centre, double km_per_unit)
    : centre_(centre),
      km_per_unit_(km_per_unit), sin_lat_(std::sin(centre.lat * degree)),
      cos_lat_(std::cos(centre.lat * degree)) {}

MapPoint Projection::place(double lat, double lon) const {
    const double dlon = (lon - centre_.lon) * degree;
    return place(std::sin(lat * degree), std::cos(lat * degree), std::sin(dlon), std::cos(dlon));
}

MapPoint Projection::place(double sin_lat, double cos_lat, double sin_dlon, double cos_dlon) const {
    // The limit -2 is below any cosine, so place_within never comes back empty here and the
    // dereference holds.
    return *place_within(sin_lat, cos_lat, sin_dlon, cos_dlon, -2);
}

double Projection::units_per_degree() const { return km_per_degree / km_per_unit_; }

std::optional<MapPoint> Projection::place_within(double sin_lat, double cos_lat, double sin_dlon, double cos_dlon,
                                                 double cos_limit) const {
    const double cos_arc = sin_lat_ * sin_lat + cos_lat_ * cos_lat * cos_dlon;
    // A smaller cosine means a longer arc, so points too far away are dropped before the square
    // root and arctangent are paid for.
    if (cos_arc < cos_limit) return std::nullopt;
    const double east = cos_lat * sin_dlon;
    const double north = cos_lat_ * sin_lat - sin_lat_ * cos_lat * cos_dlon;
    // The arc from its sine and cosine, as the distance rule takes it; the
    // point lies along (east, north) at that arc from the centre.
    const double sin_arc = std::sqrt(east * east + north * north);
    const double arc = std::atan2(sin_arc, cos_arc);
    // A zero sine gives no direction and would divide by zero below. It is the centre itself,
    // placed at 0,0, or the point opposite it, placed straight down: 180 degrees at 111.2 km is
    // 20016 km, so y is 2001.6 at 10 km per unit.
    if (sin_arc == 0) return MapPoint{0, arc == 0 ? 0 : arc / degree * km_per_degree / km_per_unit_};
    // (east, north) has the length sin_arc, so dividing by it here leaves a vector as long as the
    // arc in units.
    const double r = arc / degree * km_per_degree / km_per_unit_ / sin_arc;
    return MapPoint{r * east, -r * north};
}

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
    // atan2 gives -180 to 180; due west comes out as -90 and becomes 270.
    if (bearing < 0) bearing += 360;
    return {scoring::iaru_distance(centre_, there), bearing};
}

QsoPlacer::QsoPlacer(scoring::Rule rule, std::string_view home) : rule_(rule), home_(scoring::locator_centre(home)) {
    // A home known only to its square counts as no home, and polar() then gives nothing for every
    // locator.
    if (home_ && home_->square) home_.reset();
    if (!home_) return;
    const scoring::LocatorConversion h = scoring::convert_locator(text::uppercase(home));
    homelat_ = h.loclat;
    homelong_ = h.loclong;
}

std::optional<Polar> QsoPlacer::polar(std::string_view locator) const {
    const std::optional<scoring::LocatorCentre> to = scoring::locator_centre(locator);
    if (!home_ || !to) return std::nullopt;
    // Only the iaru rule measures to a locator that gives no more than a square.
    if (rule_ != scoring::Rule::iaru && to->square) return std::nullopt;
    // The screen's converter and great circle, on the centres as it stores them.
    float otherlat = static_cast<float>(to->lat), otherlong = static_cast<float>(to->lon);
    if (!to->square) {
        const scoring::LocatorConversion o = scoring::convert_locator(text::uppercase(locator));
        otherlat = o.loclat;
        otherlong = o.loclong;
    }
    const scoring::GreatCircle path = scoring::great_circle(homelat_, homelong_, otherlat, otherlong);
    // The rule decides the km alone; the bearing is the great circle's under each rule.
    const double km = rule_ == scoring::Rule::iaru ? scoring::iaru_distance(*home_, *to) : path.distkm;
    return Polar{km, path.bearing};
}

std::optional<Polar> qso_polar(scoring::Rule rule, std::string_view home, std::string_view locator) {
    return QsoPlacer(rule, home).polar(locator);
}

}  // namespace qrb::report
