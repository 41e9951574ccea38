/*
 * Turns a contact's distance into points and keeps the longest distance up to date. The contest
 * record is read and written only in the last function, which passes plain values through the
 * other two.
 */
#include "scoring/points.h"

#include <cmath>
#include <cstdint>

#include "record/contest.h"
#include "scoring/shown.h"

Points pointsrule(float distkm, int16_t scoring, int16_t band, float rsgbsteps) {
    Points out;
    out.rsgbsteps = rsgbsteps;
    if (std::isnan(distkm)) return out;
    if (scoring == scoringrsgb) {
        // 1 is taken off before dividing: the first band ends at 50.999 km.
        out.rsgbsteps = static_cast<float>(std::trunc((static_cast<double>(distkm) + -1.0) / 50.0));
        // 120 km gives 119 / 50, cut to 2 steps and so 5 points; below 1 km the cut goes towards
        // zero, leaving 1 point.
        out.points = static_cast<float>(static_cast<double>(out.rsgbsteps) * 2.0 + 1.0);
        // Reached from 601 km; the steps themselves stay uncapped.
        if (band == 50 && out.points > 25.0f) out.points = 25.0f;
    } else if (scoring == scoringperkm) {
        out.points = static_cast<float>(std::trunc(static_cast<double>(distkm)));
    }
    return out;
}

Score score(float distkm, int16_t scoring, int16_t band, int16_t maxdx, float rsgbsteps) {
    Score out;
    // Stays for a NaN distance, which compares false below.
    out.maxdx = maxdx;
    // Compared with the distance itself, so an equal whole part stores the
    // same value again.
    if (static_cast<float>(maxdx) < distkm) out.maxdx = static_cast<int16_t>(cutdown(distkm, INT16_MAX));
    const Points rule = pointsrule(distkm, scoring, band, rsgbsteps);
    out.points = rule.points;
    out.rsgbsteps = rule.rsgbsteps;
    return out;
}

void scorepoints(Contest& contest) {
    const Score result = score(contest.distkm, contest.scoring, contest.band, contest.maxdx, contest.rsgbsteps);
    contest.maxdx = result.maxdx;
    contest.rsgbsteps = result.rsgbsteps;
    contest.points = result.points;
}
