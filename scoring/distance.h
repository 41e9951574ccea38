// SPDX-License-Identifier: GPL-3.0-or-later
// Great-circle distance and bearing from the home station.
#pragma once

#include <cstdint>

#include "scoring/greatcirclesteps.h"

namespace qrb::record {
struct Contest;
}  // namespace qrb::record

namespace qrb::scoring {

// The results of one distance and bearing computation, with the working
// values worth checking from outside.
struct GreatCircle {
    int16_t westward = 0;  // 1: the bearing is reflected to 360 minus the angle
    float dlong = 0;       // difference of longitude, degrees
    float cosdist = 0;     // cosine of the distance, clamped
    float distdeg = 0;     // distance in degrees of arc, 0 below the threshold
    float distkm = 0;
    float bearing = 0;     // degrees clockwise from north, 0 up to below 359.5
};

// Distance and bearing from home to other. Every named working value is
// stored as a 32-bit float; everything inside one expression is double.
// Coordinates outside the converter's ranges give defined values (a NaN
// input gives NaN distance and bearing); nothing here can trap.
GreatCircle great_circle(float homelat, float homelong, float otherlat, float otherlong);

// Both ends of one pair: the terms of each latitude (computed once per
// latitude, or looked up) and the two longitudes.
struct PairEnds {
    great_circle_steps::LatitudeTerms one;  // home
    great_circle_steps::LatitudeTerms two;  // other
    float long1 = 0;
    float long2 = 0;
};

// The ends of a pair from its four coordinates, as great_circle() takes them.
PairEnds pair_ends(float homelat, float homelong, float otherlat, float otherlong);

// great_circle() from the ends of the pair, step by step.
GreatCircle great_circle_of_ends(const PairEnds& ends);

// Reads homelat, homelong, otherlat, otherlong; writes bearing, distdeg,
// distkm and westward.
void distbearing(record::Contest& contest);

}  // namespace qrb::scoring
