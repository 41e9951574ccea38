// Points of one contact and the longest distance.
#pragma once

#include "app/contest.h"

// Reads distkm, scoring, band, maxdx; writes points and may raise maxdx.
void scorepoints(Contest& contest);
