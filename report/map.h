// SPDX-License-Identifier: GPL-3.0-or-later
// The map of one station's QSOs as an SVG: centred on its locator
// (azimuthal equidistant, north up), the Maidenhead fields and, where the
// scale allows, squares drawn and labelled, distance rings at round steps,
// one line per QSO in the colour of its kind, and a legend.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/projection.h"
#include "scoring/scorerule.h"

namespace qrb::report {

struct MapKind {
    std::string name;    // shown in the legend
    std::string colour;  // an SVG colour of our own
};

struct MapLine {
    Polar polar;
    int kind = 0;       // index into MapInput::kinds
    std::string label;  // the call and locator, shown when pointed at
};

struct MapInput {
    std::string title;    // the station, band, ...
    std::string locator;  // the centre: a six-character locator
    std::vector<MapKind> kinds;
    std::vector<MapLine> lines;
    long left_out = 0;  // QSOs that could not be placed
};

// "G4ABC, 144 MHz from IO91WM"; without a call, "144 MHz from IO91WM".
std::string map_title(std::string_view call, int band, std::string_view locator);

// The line of a QSO from the map's locator (placer is made from it), in
// the colour of kind, labelled with its call, locator and kind; a locator
// that cannot be placed is counted in left_out.
void add_qso_line(MapInput& map, const QsoPlacer& placer, std::string_view call, std::string_view locator, int kind);

// The km between rings and the radius of the outer ring for the farthest
// QSO: every 100 km up to 1,000 km, every 500 km beyond.
struct Rings {
    long step = 100;
    long outer = 100;
};
Rings rings_for(double farthest_km);

// The radius of the outer ring in the drawing's units.
inline constexpr double map_radius = 500;

// The SVG document, a file of its own or inline in a page. Every text from
// a log is escaped.
std::string draw_map(const MapInput& input);

}  // namespace qrb::report
