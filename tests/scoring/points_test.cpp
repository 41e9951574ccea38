// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "record/contest.h"
#include "scoring/distance.h"
#include "scoring/locator.h"

namespace qrb::scoring {

namespace {

// The distance keeps its fraction, as both locators go through the converter and great_circle.
// JO01AA comes out a little above 56 km, not as a whole number.
float from_home(const char* other) {
    const LocatorConversion h = convert_locator("IO91WM");
    const LocatorConversion o = convert_locator(other);
    return great_circle(h.loclat, h.loclong, o.loclat, o.loclong).distkm;
}

// The per_km column is the distance cut down to whole km, so it shows why the rsgb column steps
// where it does: 100 km gives (100 - 1) / 50 = 1 whole step and 2 * 1 + 1 = 3 points, 101 km gives
// 2 steps and 5 points. KN05AA at 1651 km has 33 steps and 67 points, held to 25 on 50 MHz.
TEST(Points, RsgbBandsAndPerKmFromHomeIO91WM) {
    struct Case { const char* other; float rsgb; float rsgb50; float per_km; };
    const Case cases[] = {
        {"IO91WM", 1, 1, 0},    {"IO91WN", 1, 1, 4},     {"IO91QE", 1, 1, 50},       {"IO91NM", 3, 3, 51},
        {"JO01AA", 3, 3, 56},   {"IO91FH", 3, 3, 100},   {"IO91FS", 5, 5, 101},      {"KN05AA", 67, 25, 1651},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        const float km = from_home(c.other);
        EXPECT_EQ(score(km, scoring_rsgb, 144, 0).points, c.rsgb);
        EXPECT_EQ(score(km, scoring_rsgb, 50, 0).points, c.rsgb50);
        EXPECT_EQ(score(km, scoring_per_km, 144, 0).points, c.per_km);
        EXPECT_EQ(score(km, scoring_per_km, 50, 0).points, c.per_km);  // no cap per km
    }
}

TEST(Points, BandBoundariesLieAt51KmAndTheCapOnlyOn50MHz) {
    struct Case { float distkm; int16_t band; float points; };
    // At 601 km the 12 steps give 25 points with or without the cap, so the 700 km rows are what
    // tell the bands apart: 13 steps make 27 on 70 MHz and 25 on 50 MHz.
    const Case cases[] = {
        {51.0f, 144, 3},
        {std::nextafter(51.0f, 0.0f), 144, 1},  // 50.999996
        {101.0f, 144, 5},
        {600.9f, 50, 23},
        {601.0f, 50, 25},
        {700.0f, 50, 25},
        {700.0f, 70, 27},
        {20011.6f, 432, 801},
        {20011.6f, 50, 25},
        {0.0f, 1296, 1},  // (0 - 1) / 50 truncates toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distkm << " km on " << c.band);
        EXPECT_EQ(score(c.distkm, scoring_rsgb, c.band, 0).points, c.points);
    }
    // The cap holds down the points but not the step count: 699 / 50 is cut to 13, though 25
    // points match 12 steps.
    EXPECT_EQ(score(700.0f, scoring_rsgb, 50, 0).rsgbsteps, 13.0f);
}

TEST(Points, LongestDistanceTakesTheLargerWholePart) {
    struct Case { int16_t before; float distkm; int16_t after; };
    const Case cases[] = {
        {0, 0.0f, 0}, {416, 416.38f, 416}, {416, 417.0f, 417}, {500, 56.8f, 500}, {0, 20012.887f, 20012},
        // Huge distances from damaged input stop at the 16-bit limit.
        {100, 1e30f, INT16_MAX}, {100, std::numeric_limits<float>::infinity(), INT16_MAX},
        {100, std::nanf(""), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " then " << c.distkm);
        EXPECT_EQ(score(c.distkm, scoring_rsgb, 144, c.before).maxdx, c.after);
    }
}

TEST(Points, UnknownScoringOrNotANumberGivesNoPointsAndEnds) {
    for (int16_t scoring : {int16_t{2}, int16_t{-1}, int16_t{INT16_MAX}}) {
        // The last argument is the step count from before. An unknown scoring works out no new
        // one, so the 7 must come back unchanged.
        const Score s = score(416.38f, scoring, 144, 0, 7.0f);
        EXPECT_EQ(s.points, 0.0f);
        EXPECT_EQ(s.rsgbsteps, 7.0f);
        EXPECT_EQ(s.maxdx, 416);  // the longest distance still counts
    }
    for (int16_t scoring : {scoring_rsgb, scoring_per_km})
        EXPECT_EQ(score(std::nanf(""), scoring, 144, 0).points, 0.0f);
    // Huge finite distances stay finite floats, no conversion to int.
    EXPECT_EQ(score(1e30f, scoring_per_km, 144, 0).points, 1e30f);
    // Dividing by 50 before doubling keeps this finite: 3e38 doubled first would pass the largest
    // float, about 3.4e38.
    EXPECT_TRUE(std::isfinite(score(3e38f, scoring_rsgb, 144, 0).points));
}

TEST(Points, RecordFacingCallWritesPointsStepsAndLongestDistance) {
    record::Contest contest;
    contest.distkm = 1651.126f;
    contest.scoring = scoring_rsgb;
    contest.band = 50;
    contest.maxdx = 416;
    scorepoints(contest);
    EXPECT_EQ(contest.points, 25.0f);
    EXPECT_EQ(contest.rsgbsteps, 33.0f);
    EXPECT_EQ(contest.maxdx, 1651);
    // The same record is scored again with a shorter distance, so maxdx must stay at the 1651 left
    // by the first call.
    contest.scoring = scoring_per_km;
    contest.distkm = 56.8f;
    scorepoints(contest);
    EXPECT_EQ(contest.points, 56.0f);
    EXPECT_EQ(contest.maxdx, 1651);
}

}  // namespace

}  // namespace qrb::scoring
