// The whole numbers the screen and the printed log show.
#pragma once

#include "text/whole.h"

// Distance cut down to whole km (largest whole number not above it).
int shownkm(float distkm);
// Bearing to the nearest whole degree, halves to the even neighbour.
int shownbearing(float bearing);

// Both are defined for any float: not a number shows as 0 and values beyond
// the int range stop at its ends. cutdown is the same floor with a chosen
// limit, for the 16-bit longest distance: the result lies in [-limit - 1, limit].
int cutdown(float value, int limit);
