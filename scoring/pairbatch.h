// SPDX-License-Identifier: GPL-3.0-or-later
// Distance and bearing for many pairs at once. Each step of the computation
// runs for a whole batch before the next, in loops the compiler runs on
// several pairs at a time, with sines, cosines and arctangents of bounded
// error instead of the C library's calls. Each value stored from one of
// those is checked: where every value within the bound gives the same
// 32-bit float, it is the float the library's value gives too; a pair
// where that cannot be shown is taken step by step with the library.
// Every result is therefore great_circle()'s to the bit.
#pragma once

#include <cstddef>

#include "scoring/boundedmath.h"
#include "scoring/distance.h"

namespace qrb::scoring {

// out[i] = great_circle_of_ends(in[i]) for i below count.
void great_circles(const PairEnds* in, GreatCircle* out, std::size_t count);

// How great_circles() works, which tests may change: the distance the
// bounded functions are taken to be from the library's (a larger slack
// sends more pairs the step-by-step way), and whether the widest vector
// unit of the processor is used or the one every x86-64 processor has.
struct BatchSettings {
    double slack = bounded_math::error_bound;
    bool widest = true;
};

// great_circles() with the given settings. Returns how many pairs were taken
// step by step.
std::size_t great_circles_with(const PairEnds* in, GreatCircle* out, std::size_t count, const BatchSettings& settings);

}  // namespace qrb::scoring
