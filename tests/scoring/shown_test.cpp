#include "scoring/shown.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

TEST(Shown, KmCutDownAndBearingRoundedHalvesToEven) {
    struct Case { float value; int km; int degrees; };
    const Case cases[] = {
        {56.8134346f, 56, 57}, {0.0f, 0, 0},       {4.999999f, 4, 5},     {20012.8867f, 20012, 20013},
        {0.5f, 0, 0},          {1.5f, 1, 2},       {2.5f, 2, 2},          {359.4999f, 359, 359},
        {271.5f, 271, 272},    {-0.5f, -1, 0},     {-2.5f, -3, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(shownkm(c.value), c.km);
        EXPECT_EQ(shownbearing(c.value), c.degrees);
    }
}

TEST(Shown, ValuesNoIntCanHoldAreDefined) {
    EXPECT_EQ(shownkm(std::nanf("")), 0);
    EXPECT_EQ(shownbearing(std::nanf("")), 0);
    EXPECT_EQ(shownkm(1e30f), INT_MAX);
    EXPECT_EQ(shownkm(-INFINITY), INT_MIN);
    EXPECT_EQ(shownbearing(INFINITY), INT_MAX);
    EXPECT_EQ(cutdown(40000.5f, INT16_MAX), INT16_MAX);
    EXPECT_EQ(cutdown(-40000.5f, INT16_MAX), INT16_MIN);
    EXPECT_EQ(cutdown(32767.9f, INT16_MAX), 32767);
}

}  // namespace
