// SPDX-License-Identifier: GPL-3.0-or-later
// The map of a log scored on its own (qrbtally score --map): the site's map,
// each QSO in the colour of what the score said of it. No other log is
// consulted, so nothing here is a verdict of the contest.
#pragma once

#include <string>
#include <vector>

#include "report/map.h"
#include "scoring/scorerule.h"

namespace qrb::report {

// What the score said of a QSO, the weightiest note where it said several.
enum class ScoreMark {
    scores,     // scored by the rule
    square,     // scored, measured from the centre of a 4-character locator
    dupe_flag,  // scored, though the file marks it a duplicate
    not_scored, // left out of the score: a locator it cannot measure, a call the printed
                // log cannot hold, no room left in it
    dupe,       // a repeat of a station: no points
    error,      // the logger marked the record ERROR: no points
};

struct MarkedQso {
    std::string call;
    std::string locator;  // as logged
    ScoreMark mark = ScoreMark::scores;
};

// The legend's name and colour of each mark, in the order of the enumeration.
const std::vector<MapKind>& score_marks();

// The map from home under the rule; a QSO whose locator cannot be placed
// is counted as left out.
MapInput scored_log_map(const std::string& title, const std::string& home, scoring::Rule rule,
                        const std::vector<MarkedQso>& qsos);

}  // namespace qrb::report
