// SPDX-License-Identifier: GPL-3.0-or-later
// How the site shows each status of a checked QSO: one table, in the order
// of the statuses, that every list, legend, count and colour is made from.
#pragma once

#include <vector>

#include "crosscheck/crosscheck.h"
#include "report/map.h"

namespace qrb::report {

struct StatusLook {
    crosscheck::QsoStatus status;
    const char* name;    // the checker's own name ("not-in-log", ...)
    const char* colour;  // its colour on the maps and pages
    const char* dash;    // its line's pattern on the maps: an SVG dash array, "" solid
    bool lost;           // the QSO scores nothing by a fault: it goes in the UBN report
};

// One entry per status, in the order of the enumeration.
const std::vector<StatusLook>& status_looks();
const StatusLook& look_of(crosscheck::QsoStatus status);

// The map's kind of a status: its colour, its pattern, lost or not; named
// name, or by the status.
MapKind map_kind(const StatusLook& look, const char* name = nullptr);

}  // namespace qrb::report
