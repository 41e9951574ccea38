// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/shown.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace qrb::scoring {

namespace {

TEST(Shown, KmCutDownAndBearingRoundedHalvesToEven) {
    struct Case { float value; int km; int degrees; };
    const Case cases[] = {
        {56.8134346f, 56, 57}, {0.0f, 0, 0},       {4.999999f, 4, 5},     {20012.8867f, 20012, 20013},
        {0.5f, 0, 0},          {1.5f, 1, 2},       {2.5f, 2, 2},          {359.4999f, 359, 359},
        {271.5f, 271, 272},    {-0.5f, -1, 0},     {-2.5f, -3, -2},       {-1.5f, -2, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(shown_km(c.value), c.km);
        EXPECT_EQ(shown_bearing(c.value), c.degrees);
    }
}

// The rounding without the library call against the library's, on every
// kind of double: ties, the edge of 2^52, huge values, zeros of both signs.
TEST(Shown, NearestWholeIsWhatNearbyintGives) {
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 359.5, 360.5, 0x1p52, 0x1p52 - 0.5,
                                  -0x1p52 + 0.5, 0x1p53 + 2, 1e300, -1e300, HUGE_VAL, -HUGE_VAL, 4.9e-324};
    std::mt19937_64 random(5);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 60) *
                         (i % 2 ? 1 : -1));
    }
    for (const double v : values) {
        const double fast = text::nearest_whole(v);
        const double library = std::nearbyint(v);
        ASSERT_TRUE(fast == library && std::signbit(fast) == std::signbit(library)) << v;
    }
    EXPECT_TRUE(std::isnan(text::nearest_whole(NAN)));
}

TEST(Shown, ValuesNoIntCanHoldAreDefined) {
    EXPECT_EQ(shown_km(std::nanf("")), 0);
    EXPECT_EQ(shown_bearing(std::nanf("")), 0);
    EXPECT_EQ(shown_km(1e30f), INT_MAX);
    EXPECT_EQ(shown_km(-INFINITY), INT_MIN);
    EXPECT_EQ(shown_bearing(INFINITY), INT_MAX);
    // Either side of 2^31, where the quick conversion of the common values
    // ends; read at run time, where a conversion out of range is not
    // folded away by the compiler.
    volatile float edge = 0x1p31f;
    EXPECT_EQ(shown_km(edge), INT_MAX);
    EXPECT_EQ(shown_bearing(edge), INT_MAX);
    edge = 0x1p31f - 128.0f;
    EXPECT_EQ(shown_km(edge), 2147483520);
    EXPECT_EQ(shown_bearing(edge), 2147483520);
    edge = -0x1p31f;
    EXPECT_EQ(shown_km(edge), INT_MIN);
    EXPECT_EQ(shown_bearing(edge), INT_MIN);
    EXPECT_EQ(cut_down(40000.5f, INT16_MAX), INT16_MAX);
    EXPECT_EQ(cut_down(-40000.5f, INT16_MAX), INT16_MIN);
    EXPECT_EQ(cut_down(32767.9f, INT16_MAX), 32767);
}

}  // namespace

}  // namespace qrb::scoring
