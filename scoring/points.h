// SPDX-License-Identifier: GPL-3.0-or-later
// Points of one contact and the longest distance.
#pragma once

#include <cmath>
#include <cstdint>

namespace qrb::record {
struct Contest;
}  // namespace qrb::record

namespace qrb::scoring {

inline constexpr int16_t scoring_rsgb = 0;     // RSGB distance bands, capped at 25 on 50 MHz
inline constexpr int16_t scoring_per_km = 1;   // one point per whole km

// The bands a contest is scored on, in MHz: 50, 70, 144, 432 and 1296.
constexpr bool known_band(int mhz) { return mhz == 50 || mhz == 70 || mhz == 144 || mhz == 432 || mhz == 1296; }

struct Score {
    float points = 0;
    float rsgbsteps = 0;  // whole 50 km steps beyond the first band (RSGB rule only)
    int16_t maxdx = 0;
};

// The points rule alone: points for distkm, and the RSGB rule's steps
// (rsgbsteps as given unless that rule ran). 0 points for a scoring value
// other than 0 or 1 and for a distance that is not a number.
struct Points {
    float points = 0;
    float rsgbsteps = 0;
};
// Inline, as the stream works it out for every pair.
inline Points points_rule(float distkm, int16_t scoring, int16_t band, float rsgbsteps = 0) {
    Points out;
    out.rsgbsteps = rsgbsteps;
    if (std::isnan(distkm)) return out;
    if (scoring == scoring_rsgb) {
        // 1 is taken off before dividing: the first band ends at 50.999 km.
        out.rsgbsteps = static_cast<float>(std::trunc((static_cast<double>(distkm) + -1.0) / 50.0));
        out.points = static_cast<float>(static_cast<double>(out.rsgbsteps) * 2.0 + 1.0);
        if (band == 50 && out.points > 25.0f) out.points = 25.0f;
    } else if (scoring == scoring_per_km) {
        out.points = static_cast<float>(std::trunc(static_cast<double>(distkm)));
    }
    return out;
}

// Points for distkm and the longest distance after it. A scoring value other
// than 0 or 1 (possible from a data file) and a distance that is not a number
// give 0 points; maxdx never decreases and stops at the 16-bit limit.
// rsgbsteps comes back as given unless the RSGB rule ran.
Score score(float distkm, int16_t scoring, int16_t band, int16_t maxdx, float rsgbsteps = 0);

// Reads distkm, scoring, band, maxdx; writes points and may raise maxdx.
void scorepoints(record::Contest& contest);

}  // namespace qrb::scoring
