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
    double units(double km) const { return km / km_per_unit_; }
    const scoring::LocatorCentre& centre() const { return centre_; }

private:
    scoring::LocatorCentre centre_;
    double km_per_unit_;
    double sin_lat_, cos_lat_;  // of the centre
};

// A QSO's distance and bearing as the program gives them under the rule:
// the rule's own distance (before it is cut to whole km) and the bearing the
// screen shows; nothing when the locator cannot be measured from home.
std::optional<Polar> qso_polar(scoring::Rule rule, std::string_view home, std::string_view locator);

}  // namespace qrb::report
