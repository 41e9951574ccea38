// SPDX-License-Identifier: GPL-3.0-or-later
// The distance rule of the EDI loggers: the great circle between the centres
// of two locators in double precision at 111.2 km per degree, cut to whole
// km, plus 1 km. Apart from the screen's rule, which holds its working
// values in 32 bits.
#pragma once

#include <optional>
#include <string_view>

namespace qrb::scoring {

struct LocatorCentre {
    double lat = 0;       // degrees, north positive
    double lon = 0;       // degrees, east positive
    bool square = false;  // four characters: the centre of the square
};

// The centre of a six-character subsquare or a four-character square, in
// any case; nothing when the text is neither.
std::optional<LocatorCentre> locator_centre(std::string_view text);

// The rule's measure of the globe: radians to a degree, and km to a
// degree of arc.
inline constexpr double radians_per_degree = 3.14159265358979323846 / 180.0;
inline constexpr double iaru_km_per_degree = 111.2;

// Great-circle distance in km, iaru_km_per_degree km per degree of arc.
double iaru_distance(const LocatorCentre& a, const LocatorCentre& b);

// Whole km of a distance (cut down), and the points the rule gives for it.
long iaru_km(double km);
long iaru_points(double km);

}  // namespace qrb::scoring
