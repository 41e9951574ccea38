#include "scoring/boundedmath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "scoring/greatcirclesteps.h"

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
constexpr double wellinside = boundedmath::errorbound / 64;

TEST(BoundedMath, SineAndCosineStayWellInsideTheBoundOverTheirRange) {
    Worst sine;
    Worst cosine;
    constexpr int steps = 4000000;
    const double most = boundedmath::trigmost;
    for (int i = 0; i <= steps; ++i) {
        const double x = most * i / steps;
        sine.take(x, boundedmath::sine(x), std::sin(x));
        cosine.take(x, boundedmath::cosine(x), std::cos(x));
    }
    for (const double x : {0.0, M_PI_4, M_PI_2, M_PI, std::nextafter(M_PI_2, 0.0), std::nextafter(M_PI_2, 4.0)}) {
        sine.take(x, boundedmath::sine(x), std::sin(x));
        cosine.take(x, boundedmath::cosine(x), std::cos(x));
    }
    EXPECT_LE(sine.distance, wellinside) << "sine at " << sine.at;
    EXPECT_LE(cosine.distance, wellinside) << "cosine at " << cosine.at;
}

// The batch takes the arcsine of a clamped cosine, a float, in place of the
// arctangent of its ratio: the two must agree within the bound on floats,
// densely where the ratio is steep (near the clamp at 1) and at the switch
// of the arcsine's two forms at 1/2.
TEST(BoundedMath, ArcsineOfAFloatIsTheArctangentOfItsRatio) {
    Worst worst;
    auto check = [&](float x) {
        for (const float y : {x, -x}) {
            worst.take(y, boundedmath::arcsine(y), std::atan(greatcirclesteps::arccosineratio(y)));
        }
    };
    const auto fromfloat = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (uint32_t b = 0; b < fromfloat(1.0f); b += 997) check(std::bit_cast<float>(b));
    for (uint32_t b = fromfloat(0.999f); b <= fromfloat(greatcirclesteps::clampvalue); ++b) check(std::bit_cast<float>(b));
    for (uint32_t b = fromfloat(0.5f) - 5000; b <= fromfloat(0.5f) + 5000; ++b) check(std::bit_cast<float>(b));
    check(0.0f);
    EXPECT_LE(worst.distance, wellinside) << "at " << worst.at;
}

}  // namespace
