// Great-circle distance and bearing from the home station.
#pragma once

#include "app/contest.h"

// Reads homelat, homelong, otherlat, otherlong; writes bearing, distdeg,
// distkm and westward.
void distbearing(Contest& contest);
