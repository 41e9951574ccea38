// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/statuses.h"

namespace qrb::report {

namespace {

// Colours told apart on a screen and in print, confirmed green and the
// faults warm; a status added to the checker takes the next one.
constexpr const char* palette[] = {"#1a9641", "#d7191c", "#f07d00", "#7b3294", "#2c7bb6", "#8c8c8c",
                                   "#000000", "#a6611a", "#e7298a", "#01665e", "#b8860b", "#4d4dff"};
static_assert(sizeof palette / sizeof palette[0] >= crosscheck::status_count,
              "every status needs a colour of its own: add one to the palette");

// The line patterns, so that no status is told by colour alone: confirmed
// solid, the others dashed, dotted or dash-dotted. Statuses of one
// pattern differ in colour under each common colour blindness too (the
// map test simulates them); a status added takes a pattern that keeps so.
constexpr const char* solid = "";
constexpr const char* dashed = "9 5";
constexpr const char* dotted = "1 5";
constexpr const char* dash_dot = "12 4 1 4";
constexpr const char* dash_dot_dot = "12 4 1 4 1 4";
constexpr const char* dash_dash_dot = "9 4 9 4 1 4";
constexpr const char* patterns[] = {solid,  dashed,   dotted,   dashed,       dotted,       dashed,
                                    dashed, dash_dot, dash_dot, dash_dot_dot, dash_dot_dot, dash_dash_dot};
static_assert(sizeof patterns / sizeof patterns[0] == crosscheck::status_count,
              "every status needs a line pattern: add one that keeps the map test passing");

}  // namespace

const std::vector<StatusLook>& status_looks() {
    static const std::vector<StatusLook> looks = [] {
        std::vector<StatusLook> all;
        all.reserve(crosscheck::status_count);
        for (int n = 0; n < crosscheck::status_count; ++n) {
            const auto status = static_cast<crosscheck::QsoStatus>(n);
            all.push_back({status, crosscheck::status_name(status), palette[n], patterns[n], !crosscheck::status_scores(status)});
        }
        return all;
    }();
    return looks;
}

const StatusLook& look_of(crosscheck::QsoStatus status) { return status_looks()[static_cast<std::size_t>(status)]; }

MapKind map_kind(const StatusLook& look, const char* name) {
    return {name ? name : look.name, look.colour, look.dash, look.lost};
}

}  // namespace qrb::report
