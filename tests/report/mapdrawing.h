// SPDX-License-Identifier: GPL-3.0-or-later
// The QSO lines of a drawn map read back: where each ends and its colour.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace qrb::report {

// The bearing of a point of the drawing from its centre: degrees
// clockwise from up (SVG's y grows downwards).
inline double bearing_on_map(double x, double y) {
    const double b = std::atan2(x, -y) * 180 / 3.14159265358979323846;
    return b < 0 ? b + 360 : b;
}

struct DrawnLine {
    double x = 0, y = 0;
    std::string colour, title;
    double radius() const { return std::hypot(x, y); }
    double bearing() const { return bearing_on_map(x, y); }
};

// The value of attribute name="..." in the element text, or "".
inline std::string attribute(std::string_view element, std::string_view name) {
    const std::string key = std::string(" ").append(name).append("=\"");
    const std::size_t at = element.find(key);
    if (at == std::string_view::npos) return "";
    const std::size_t start = at + key.size();
    return std::string(element.substr(start, element.find('"', start) - start));
}

// Each <line class="qso" ...><title>...</title></line>, from the centre.
inline std::vector<DrawnLine> drawn_lines(const std::string& svg) {
    std::vector<DrawnLine> all;
    const std::string open = "<line class=\"qso\"";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        const std::string_view element = std::string_view(svg).substr(at, svg.find('>', at) - at);
        const std::size_t title = svg.find("<title>", at) + 7;
        if (attribute(element, "x1") != "0" || attribute(element, "y1") != "0") continue;
        all.push_back({std::stod(attribute(element, "x2")), std::stod(attribute(element, "y2")),
                       attribute(element, "stroke"), svg.substr(title, svg.find("</title>", title) - title)});
    }
    return all;
}

}  // namespace qrb::report
