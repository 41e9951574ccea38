#include "scoring/iaru.h"

#include <cmath>

#include "text/ascii.h"
namespace {

// The value of a character at its place, or -1 when out of range.
int place(char c, char low, char high) {
    c = upper(c);
    return c >= low && c <= high ? c - low : -1;
}

}  // namespace

std::optional<LocatorCentre> locatorcentre(std::string_view text) {
    if (text.size() != 4 && text.size() != 6) return std::nullopt;
    const int fieldlon = place(text[0], 'A', 'R'), fieldlat = place(text[1], 'A', 'R');
    const int squarelon = place(text[2], '0', '9'), squarelat = place(text[3], '0', '9');
    if (fieldlon < 0 || fieldlat < 0 || squarelon < 0 || squarelat < 0) return std::nullopt;
    LocatorCentre centre;
    centre.lon = -180.0 + 20.0 * fieldlon + 2.0 * squarelon;
    centre.lat = -90.0 + 10.0 * fieldlat + 1.0 * squarelat;
    if (text.size() == 4) {
        centre.square = true;
        centre.lon += 1.0;
        centre.lat += 0.5;
        return centre;
    }
    const int sublon = place(text[4], 'A', 'X'), sublat = place(text[5], 'A', 'X');
    if (sublon < 0 || sublat < 0) return std::nullopt;
    centre.lon += (sublon + 0.5) / 12.0;
    centre.lat += (sublat + 0.5) / 24.0;
    return centre;
}

double iarudistance(const LocatorCentre& a, const LocatorCentre& b) {
    constexpr double degree = 3.14159265358979323846 / 180.0;
    const double lat1 = a.lat * degree, lat2 = b.lat * degree;
    const double dlon = (b.lon - a.lon) * degree;
    // The arc from its sine and cosine: as exact for neighbours as for
    // antipodes, where the arccosine alone loses digits.
    const double y = std::hypot(std::cos(lat2) * std::sin(dlon),
                                std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dlon));
    const double x = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dlon);
    return std::atan2(y, x) / degree * 111.2;
}

long iarukm(double km) { return static_cast<long>(std::floor(km)); }

long iarupoints(double km) { return iarukm(km) + 1; }
