// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/iaru.h"

#include <cmath>

#include "text/ascii.h"

namespace qrb::scoring {

namespace {

// The value of a character at its place, or -1 when out of range.
int place(char c, char low, char high) {
    // The case is folded before the range test, so 'j' and 'J' both give 9 at a field place.
    c = text::upper(c);
    return c >= low && c <= high ? c - low : -1;
}

}  // namespace

std::optional<LocatorCentre> locator_centre(std::string_view text) {
    if (text.size() != 4 && text.size() != 6) return std::nullopt;
    const int field_lon = place(text[0], 'A', 'R'), field_lat = place(text[1], 'A', 'R');
    const int square_lon = place(text[2], '0', '9'), square_lat = place(text[3], '0', '9');
    if (field_lon < 0 || field_lat < 0 || square_lon < 0 || square_lat < 0) return std::nullopt;
    LocatorCentre centre;
    // The south-west corner of the square: JO62 has values 9, 14, 6 and 2, which give longitude
    // -180 + 180 + 12 = 12 and latitude -90 + 140 + 2 = 52.
    centre.lon = -180.0 + 20.0 * field_lon + 2.0 * square_lon;
    centre.lat = -90.0 + 10.0 * field_lat + 1.0 * square_lat;
    if (text.size() == 4) {
        centre.square = true;
        centre.lon += 1.0;
        centre.lat += 0.5;
        return centre;
    }
    // Only a text of six gets here, so both reads stay inside it.
    const int sub_lon = place(text[4], 'A', 'X'), sub_lat = place(text[5], 'A', 'X');
    if (sub_lon < 0 || sub_lat < 0) return std::nullopt;
    // A square of 2 by 1 degrees holds 24 by 24 subsquares, and the 0.5 moves to the middle of
    // one: QM (16, 12) adds 16.5 / 12 = 1.375 and 12.5 / 24.
    centre.lon += (sub_lon + 0.5) / 12.0;
    centre.lat += (sub_lat + 0.5) / 24.0;
    return centre;
}

double iaru_distance(const LocatorCentre& a, const LocatorCentre& b) {
    constexpr double degree = radians_per_degree;
    const double lat1 = a.lat * degree, lat2 = b.lat * degree;
    // The difference may pass 180 degrees either way; it needs no wrapping, because only its sine
    // and cosine are used.
    const double dlon = (b.lon - a.lon) * degree;
    // The arc from its sine and cosine: as exact for neighbours as for
    // antipodes, where the arccosine alone loses digits.
    const double y = std::hypot(std::cos(lat2) * std::sin(dlon),
                                std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon));
    const double x = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dlon);
    // y is never negative, so the arc lies between 0 and 180 degrees.
    return std::atan2(y, x) / degree * iaru_km_per_degree;
}

long iaru_km(double km) { return static_cast<long>(std::floor(km)); }

// Two stations in one locator, at 0 km, still score 1 point; 99.9 km scores 100.
long iaru_points(double km) { return iaru_km(km) + 1; }

}  // namespace qrb::scoring
