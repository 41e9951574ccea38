// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/iaru.h"

#include <gtest/gtest.h>

namespace qrb::scoring {

namespace {

TEST(IaruRule, DistancesInDoublePrecisionWholeKmPlusOne) {
    // Distances worked out apart from the program, by the arccosine form,
    // but for the antipodes, where that form falls a hair short.
    struct Case {
        const char* home;
        const char* other;
        double km;
        long points;
    } cases[] = {
        {"IO91WM", "IO91WM", 0.0, 1},
        {"IO91WM", "IO91WN", 4.633333333403668, 5},  // the screen's 32 bits give 4.919
        {"IO91WM", "JO01AA", 56.79615820733702, 57},
        {"io91wm", "kn05aa", 1651.1248117550222, 1652},
        {"JO31NF", "JO21", 150.5735350845266, 151},   // the centre of the square
        {"RJ99XA", "AJ09AA", 9.15205089842245, 10},   // across the 180-degree meridian
        {"AA00AA", "RR99XX", 20011.366667891205, 20012},
        {"JO01AA", "AD08AX", 20016.0, 20017},  // antipodes: 180 degrees of arc
    };
    for (const Case& c : cases) {
        const auto home = locator_centre(c.home);
        const auto other = locator_centre(c.other);
        ASSERT_TRUE(home && other) << c.other;
        const double km = iaru_distance(*home, *other);
        EXPECT_NEAR(km, c.km, 1e-6) << c.home << " " << c.other;
        EXPECT_EQ(iaru_points(km), c.points) << c.home << " " << c.other;
        EXPECT_EQ(iaru_km(km), c.points - 1);
    }
}

TEST(IaruRule, LocatorsOfFourOrSixCharacters) {
    const auto square = locator_centre("JO21");
    ASSERT_TRUE(square);
    EXPECT_TRUE(square->square);
    EXPECT_DOUBLE_EQ(square->lon, 5.0);
    EXPECT_DOUBLE_EQ(square->lat, 51.5);
    const auto subsquare = locator_centre("jo21ev");
    ASSERT_TRUE(subsquare);
    EXPECT_FALSE(subsquare->square);
    EXPECT_DOUBLE_EQ(subsquare->lon, 4.0 + 4.5 / 12);
    EXPECT_DOUBLE_EQ(subsquare->lat, 51.0 + 21.5 / 24);
    for (const char* bad : {"", "JO2", "JO21E", "JO21EVV", "SO21EV", "JOA1EV", "JO21YV", "JO21EY", "JO21 E"})
        EXPECT_FALSE(locator_centre(bad)) << bad;
}

}  // namespace

}  // namespace qrb::scoring
