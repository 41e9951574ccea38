// SPDX-License-Identifier: GPL-3.0-or-later
// The direction and the difference of longitude of a pair, in a form with
// no branch on the data: the same values as is_westward() and
// difference_of_longitude(), which follow the steps one by one, but without
// the mispredicted jumps that random pairs cost those.
#pragma once

#include <cmath>
#include <cstdint>

#include "scoring/greatcirclesteps.h"

namespace qrb::scoring::longitude_pair {

using great_circle_steps::d;
using great_circle_steps::pick;

inline int16_t westward(float long1, float long2) {
    const float abslong1 = pick(long1 < 0.0f, -long1, 1000.0f);
    const float abslong2 = pick(long2 < 0.0f, -long2, 1000.0f);
    const double dd = d(long1) - d(long2);
    const double e = d(abslong1) - d(abslong2);
    const double f = d(long2) + d(abslong1);
    bool out = (dd > 0.0) & (dd < 180.0);
    out |= d(long1) + d(abslong2) < 180.0;
    out &= !((e > 0.0) & (e < 180.0));
    out |= (f > 180.0) & (f < 370.0);
    return static_cast<int16_t>(out);
}

// On one side of 0 the difference of the magnitudes, and rounding is the
// same for a difference and its negative; otherwise their sum, rounded to
// 32 bits before it is taken from 360.
inline float difference(float long1, float long2) {
    const bool one_side = ((long1 > 0.0f) & (long2 > 0.0f)) | ((long1 < 0.0f) & (long2 < 0.0f));
    const auto apart = static_cast<float>(std::fabs(d(long1) - d(long2)));
    // Negatives negated, as the steps do: -0 stays -0, where fabs would not.
    const float magnitude1 = pick(long1 < 0.0f, -long1, long1);
    const float magnitude2 = pick(long2 < 0.0f, -long2, long2);
    const auto sum = static_cast<float>(d(magnitude1) + d(magnitude2));
    const float across = pick(sum > 180.0f, static_cast<float>(360.0 - d(sum)), sum);
    return pick(one_side, apart, across);
}

}  // namespace qrb::scoring::longitude_pair
