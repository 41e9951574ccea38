// SPDX-License-Identifier: GPL-3.0-or-later
// The QSO lines of a drawn map read back: where each ends and its colour.
#pragma once

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace qrb::report {

struct DrawnLine {
    double x = 0, y = 0;
    std::string colour, title;
    double radius() const { return std::hypot(x, y); }
    // Degrees clockwise from up.
    double bearing() const {
        const double b = std::atan2(x, -y) * 180 / 3.14159265358979323846;
        return b < 0 ? b + 360 : b;
    }
};

inline std::vector<DrawnLine> drawn_lines(const std::string& svg) {
    static const std::regex line(
        "<line class=\"qso\" x1=\"0\" y1=\"0\" x2=\"([-0-9.]+)\" y2=\"([-0-9.]+)\" stroke=\"([^\"]+)\"><title>([^<]*)"
        "</title></line>");
    std::vector<DrawnLine> all;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it)
        all.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3], (*it)[4]});
    return all;
}

}  // namespace qrb::report
