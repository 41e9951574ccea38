// SPDX-License-Identifier: GPL-3.0-or-later
// The map of one station's QSOs as an SVG: centred on its locator
// (azimuthal equidistant, north up), the Maidenhead fields and, where the
// scale allows, squares drawn and labelled, distance rings at round steps,
// one line per QSO in the colour and pattern of its kind (the lost ones
// drawn over the rest), and a legend of the kinds present.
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
    std::string dash;    // an SVG dash array of our own; "" draws the line solid
    bool lost = false;   // drawn over the kinds that score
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
    // The QSOs of each kind that could not be placed: counted in the
    // legend, not drawn. Shorter than kinds where none was left out.
    std::vector<long> left_out;
};

// The QSOs of one kind, drawn or not.
long count_of_kind(const MapInput& map, int kind);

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

// The distance the map's scale is set for: the farthest QSO, unless it is
// more than twice as far as the QSO at nine tenths of the way out (in
// order of distance), when twice that distance. The few beyond are drawn
// to the rim with their distance written, so that one far QSO does not
// squeeze the others into the middle.
double scale_km(const std::vector<MapLine>& lines);

// What the map shows, in words, for those who cannot see it: the QSOs,
// how many of each kind, the farthest, those not drawn.
std::string map_summary(const MapInput& input);

// The radius of the outer ring in the drawing's units.
inline constexpr double map_radius = 500;

// The SVG document, a file of its own or inline in a page. Every text from
// a log is escaped. Its text is sized to be read on a phone, where the
// whole drawing is about 360 pixels wide.
std::string draw_map(const MapInput& input);

}  // namespace qrb::report
