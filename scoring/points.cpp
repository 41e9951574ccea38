// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/points.h"

#include <cmath>
#include <cstdint>

#include "record/contest.h"
#include "scoring/shown.h"

namespace qrb::scoring {

Score score(float distkm, int16_t scoring, int16_t band, int16_t maxdx, float rsgbsteps) {
    Score out;
    out.maxdx = maxdx;
    // Compared with the distance itself, so an equal whole part stores the
    // same value again.
    if (static_cast<float>(maxdx) < distkm) out.maxdx = static_cast<int16_t>(cut_down(distkm, INT16_MAX));
    const Points rule = points_rule(distkm, scoring, band, rsgbsteps);
    out.points = rule.points;
    out.rsgbsteps = rule.rsgbsteps;
    return out;
}

void scorepoints(record::Contest& contest) {
    const Score result = score(contest.distkm, contest.scoring, contest.band, contest.maxdx, contest.rsgbsteps);
    contest.maxdx = result.maxdx;
    contest.rsgbsteps = result.rsgbsteps;
    contest.points = result.points;
}

}  // namespace qrb::scoring
