// SPDX-License-Identifier: GPL-3.0-or-later
// The azimuthal equidistant projection of the maps: centred on a station,
// every point at its true distance and bearing from the centre, north up.
// Only for drawing: the distances and bearings of QSOs come from the
// scoring rules, so the map agrees with the scores.
#pragma once

#include <optional>
#include <string_view>

#include "scoring/iaru.h"
#include "scoring/scorerule.h"

namespace qrb::report {

// The maps measure the globe as the iaru rule does.
inline constexpr double degree = scoring::radians_per_degree;
inline constexpr double km_per_degree = scoring::iaru_km_per_degree;

struct Polar {
    double km = 0;
    double bearing = 0;  // degrees clockwise from north
};

struct MapPoint {
    double x = 0;  // to the east of the centre
    double y = 0;  // to the south: SVG's y grows downwards
};

class Projection {
public:
    // km_per_unit: how many km one unit of the drawing stands for.
    Projection(scoring::LocatorCentre centre, double km_per_unit);

    MapPoint place(const Polar& polar) const;
    // Where a point of the globe lies from the centre, great circle in
    // double precision at 111.2 km per degree.
    Polar polar(double lat, double lon) const;
    // The same place as place(polar(lat, lon)), by the projection's own
    // formula: faster, for the many points of the grid.
    MapPoint place(double lat, double lon) const;
    // The same from the sine and cosine of the latitude and of the
    // longitude east of the centre: a grid line keeps one pair for all its points.
    MapPoint place(double sin_lat, double cos_lat, double sin_dlon, double cos_dlon) const;
    // The same, or nothing for a point further from the centre than the arc
    // whose cosine is cos_limit, which is then not placed at all.
    std::optional<MapPoint> place_within(double sin_lat, double cos_lat, double sin_dlon, double cos_dlon,
                                         double cos_limit) const;
    double units(double km) const { return km / km_per_unit_; }
    // How many units of the drawing one degree of arc from the centre spans.
    double units_per_degree() const;
    const scoring::LocatorCentre& centre() const { return centre_; }

private:
    scoring::LocatorCentre centre_;
    double km_per_unit_;
    double sin_lat_, cos_lat_;  // of the centre
};

// A QSO's distance and bearing as the program gives them under the rule:
// the rule's own distance (before it is cut to whole km) and the bearing the
// screen shows; nothing when the locator cannot be measured from home.
class QsoPlacer {
public:
    // Home is read once, for all the QSOs of its log.
    QsoPlacer(scoring::Rule rule, std::string_view home);
    std::optional<Polar> polar(std::string_view locator) const;

private:
    scoring::Rule rule_;
    std::optional<scoring::LocatorCentre> home_;  // none when no six-character locator
    float homelat_ = 0, homelong_ = 0;           // as the screen's converter gives them
};

// The same for one QSO.
std::optional<Polar> qso_polar(scoring::Rule rule, std::string_view home, std::string_view locator);

}  // namespace qrb::report
