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
    MapPoint place(double lat, double lon) const { return place(polar(lat, lon)); }
    double units(double km) const { return km / km_per_unit_; }

private:
    scoring::LocatorCentre centre_;
    double km_per_unit_;
};

// A QSO's distance and bearing as the program gives them under the rule:
// the rule's own distance (before it is cut to whole km) and the bearing the
// screen shows; nothing when the locator cannot be measured from home.
std::optional<Polar> qso_polar(scoring::Rule rule, std::string_view home, std::string_view locator);

}  // namespace qrb::report
