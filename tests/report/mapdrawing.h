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
    std::string colour, dash, title;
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

// The value of a property in the style's rule for class css ("k3"), or "".
inline std::string style_of(const std::string& svg, const std::string& css, std::string_view property) {
    const std::size_t style = svg.find("<style>");
    const std::size_t rule = svg.find("." + css + "{", style);
    if (style == std::string::npos || rule == std::string::npos || rule > svg.find("</style>", style)) return "";
    const std::string body = svg.substr(rule, svg.find('}', rule) - rule);
    const std::size_t at = body.find(std::string(property) + ":");
    if (at == std::string::npos) return "";
    const std::size_t start = at + property.size() + 1;
    return body.substr(start, body.find(';', start) - start);
}

// Each QSO line, in the order drawn: <line x2 y2><title>... from the
// centre, in a group <g class="q kN"> of its kind's colour and pattern.
inline std::vector<DrawnLine> drawn_lines(const std::string& svg) {
    std::vector<DrawnLine> all;
    const std::string group = "<g class=\"q ";
    for (std::size_t at = svg.find(group); at != std::string::npos; at = svg.find(group, at + 1)) {
        const std::size_t start = at + group.size();
        const std::string css = svg.substr(start, svg.find('"', start) - start);
        const std::size_t end = svg.find("</g>", at);
        for (std::size_t line = svg.find("<line ", at); line < end; line = svg.find("<line ", line + 1)) {
            const std::string_view element = std::string_view(svg).substr(line, svg.find('>', line) - line);
            const std::size_t title = svg.find("<title>", line) + 7;
            if (!attribute(element, "x1").empty() || !attribute(element, "y1").empty()) continue;
            all.push_back({std::stod(attribute(element, "x2")), std::stod(attribute(element, "y2")),
                           style_of(svg, css, "stroke"), style_of(svg, css, "stroke-dasharray"),
                           svg.substr(title, svg.find("</title>", title) - title)});
        }
    }
    return all;
}

}  // namespace qrb::report
