// SPDX-License-Identifier: GPL-3.0-or-later
// The whole numbers the screen and the printed log show, from floats of
// any value: defined inline, as the stream works them out for every pair.
#pragma once

#include <climits>
#include <cmath>

#include "text/whole.h"

namespace qrb::scoring {

// A whole double as an int within [-limit - 1, limit]; not a number is 0,
// for which, as for values beyond the ends, a plain cast would be
// undefined.
inline int to_whole(double whole, int limit) {
    if (std::isnan(whole)) return 0;
    if (whole > static_cast<double>(limit)) return limit;
    if (whole < -static_cast<double>(limit) - 1.0) return -limit - 1;
    return static_cast<int>(whole);
}

// The floor of a float as an int within [-limit - 1, limit], for the
// 16-bit longest distance.
inline int cut_down(float value, int limit) { return to_whole(std::floor(static_cast<double>(value)), limit); }

// shown_km and shown_bearing are defined for any float: not a number shows as
// 0 and values beyond the int range stop at its ends.

// Distance cut down to whole km (largest whole number not above it). From
// 0 up to 2^31 the cut toward zero is that number and fits an int.
inline int shown_km(float distkm) {
    if (distkm >= 0.0f && distkm < 0x1p31f) [[likely]] return static_cast<int>(distkm);
    return cut_down(distkm, INT_MAX);
}

// Bearing to the nearest whole degree, halves to the even neighbour. From
// 0 up to 2^31 nearest_whole needs neither its sign nor its range check.
inline int shown_bearing(float bearing) {
    if (bearing >= 0.0f && bearing < 0x1p31f) [[likely]] {
        return static_cast<int>((static_cast<double>(bearing) + 0x1p52) - 0x1p52);
    }
    return to_whole(text::nearest_whole(static_cast<double>(bearing)), INT_MAX);
}

}  // namespace qrb::scoring
