// The whole numbers the screen and the printed log show.
#pragma once

#include <cmath>

// The whole number nearest to x, halves to the even neighbour: what
// nearbyint gives in the default rounding mode, without its library call.
// Adding 2^52 leaves no bits below the unit, so the addition itself rounds.
inline double nearestwhole(double x) {
    constexpr double unitbits = 0x1p52;
    if (!(std::fabs(x) < unitbits)) return x;  // whole already, or not a number
    const double whole = x >= 0.0 ? (x + unitbits) - unitbits : (x - unitbits) + unitbits;
    return std::copysign(whole, x);
}

// Distance cut down to whole km (largest whole number not above it).
int shownkm(float distkm);
// Bearing to the nearest whole degree, halves to the even neighbour.
int shownbearing(float bearing);

// Both are defined for any float: not a number shows as 0 and values beyond
// the int range stop at its ends. cutdown is the same floor with a chosen
// limit, for the 16-bit longest distance: the result lies in [-limit - 1, limit].
int cutdown(float value, int limit);
