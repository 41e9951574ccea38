// SPDX-License-Identifier: GPL-3.0-or-later
// A locator's latitude depends only on its row (places 2, 4 and 6) and its
// longitude only on its column (places 1, 3 and 5): 4320 of each. Whatever
// depends on one of them alone is computed once, by the converter's own
// code and the distance steps' own code, and then looked up.
#pragma once

#include "scoring/greatcirclesteps.h"

namespace qrb::scoring {

inline constexpr int locator_rows = 18 * 10 * 24;
inline constexpr int locator_columns = 18 * 10 * 24;

// The index of a row or a column from the values of its three places
// (character code minus lowest code, each in range).
constexpr int locator_index(int field, int square, int subsquare) { return (field * 10 + square) * 24 + subsquare; }

struct LocatorRow {
    float lat = 0;
    great_circle_steps::LatitudeTerms terms;
};

struct LocatorTables {
    LocatorRow rows[locator_rows];
    float columns[locator_columns];  // longitudes
};

// Built on first use.
const LocatorTables& locator_tables();

}  // namespace qrb::scoring
