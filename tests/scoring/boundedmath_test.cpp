// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/boundedmath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "scoring/greatcirclesteps.h"

namespace qrb::scoring {

namespace {

// The largest distance between a bounded function and the library's over
// the given inputs, and where it is.
struct Worst {
    double distance = 0;
    double at = 0;
    void take(double x, double ours, double library) {
        const double apart = std::fabs(ours - library);
        if (!(apart <= distance)) {
            distance = apart;
            at = x;
        }
    }
};

// The bound is what the batch relies on, so the measured distance must lie
// far inside it: a wrong coefficient or a lost reduction shows at once.
constexpr double well_inside = bounded_math::error_bound / 64;

TEST(BoundedMath, SineAndCosineStayWellInsideTheBoundOverTheirRange) {
    Worst sine;
    Worst cosine;
    constexpr int steps = 4000000;
    const double most = bounded_math::trig_most;
    for (int i = 0; i <= steps; ++i) {
        const double x = most * i / steps;
        sine.take(x, bounded_math::sine(x), std::sin(x));
        cosine.take(x, bounded_math::cosine(x), std::cos(x));
    }
    for (const double x : {0.0, M_PI_4, M_PI_2, M_PI, std::nextafter(M_PI_2, 0.0), std::nextafter(M_PI_2, 4.0)}) {
        sine.take(x, bounded_math::sine(x), std::sin(x));
        cosine.take(x, bounded_math::cosine(x), std::cos(x));
    }
    EXPECT_LE(sine.distance, well_inside) << "sine at " << sine.at;
    EXPECT_LE(cosine.distance, well_inside) << "cosine at " << cosine.at;
}

// The batch takes the arcsine of a clamped cosine, a float, in place of the
// arctangent of its ratio: the two must agree within the bound on floats,
// densely where the ratio is steep (near the clamp at 1) and at the switch
// of the arcsine's two forms at 1/2.
TEST(BoundedMath, ArcsineOfAFloatIsTheArctangentOfItsRatio) {
    Worst worst;
    auto check = [&](float x) {
        for (const float y : {x, -x}) {
            worst.take(y, bounded_math::arcsine(y), std::atan(great_circle_steps::arccosine_ratio(y)));
        }
    };
    const auto from_float = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (uint32_t b = 0; b < from_float(1.0f); b += 997) check(std::bit_cast<float>(b));
    for (uint32_t b = from_float(0.999f); b <= from_float(great_circle_steps::clamp_value); ++b)
        check(std::bit_cast<float>(b));
    for (uint32_t b = from_float(0.5f) - 5000; b <= from_float(0.5f) + 5000; ++b) check(std::bit_cast<float>(b));
    check(0.0f);
    EXPECT_LE(worst.distance, well_inside) << "at " << worst.at;
}

}  // namespace

}  // namespace qrb::scoring
