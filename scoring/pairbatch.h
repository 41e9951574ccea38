// Distance and bearing for many pairs at once. Each step of the computation
// runs for a whole batch before the next, so the processor overlaps the
// independent pairs instead of waiting on one long chain per pair. The
// steps are those of greatcircle(): every result is the same to the bit.
#pragma once

#include <cstddef>

#include "scoring/distance.h"
#include "scoring/greatcirclesteps.h"

// Both ends of one pair: the terms of each latitude (computed once per
// latitude, or looked up) and the two longitudes.
struct PairEnds {
    greatcirclesteps::LatitudeTerms one;  // home
    greatcirclesteps::LatitudeTerms two;  // other
    float long1 = 0;
    float long2 = 0;
};

// The ends of a pair from its four coordinates, as greatcircle() takes them.
PairEnds pairends(float homelat, float homelong, float otherlat, float otherlong);

// out[i] = greatcircle() of in[i] for i below count.
void greatcircles(const PairEnds* in, GreatCircle* out, std::size_t count);
