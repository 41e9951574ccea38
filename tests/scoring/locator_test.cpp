// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/locator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "record/contest.h"

namespace qrb::scoring {

namespace {

struct LocatorCase {
    const char* locin;
    int16_t locbad;
    std::array<int16_t, 6> digits;
    float loclat;
    float loclong;
};

// Centres of subsquares, including the ones whose 32-bit half-subsquare
// offset makes them differ from the nearest float to the exact centre.
const LocatorCase locator_cases[] = {
    {"AA00AA", 0, {0, 0, 0, 0, 0, 0}, -89.979164f, -179.958328f},
    {"RR99XX", 0, {17, 17, 9, 9, 23, 23}, 89.979164f, 179.958328f},
    {"IO91WM", 0, {8, 14, 9, 1, 22, 12}, 51.520832f, -0.125f},
    {"IO91WB", 0, {8, 14, 9, 1, 22, 1}, 51.0625f, -0.125f},
    {"JJ00AA", 0, {9, 9, 0, 0, 0, 0}, 0.0208333340f, 0.0416666679f},
    {"IA90XA", 0, {8, 0, 9, 0, 23, 0}, -89.979164f, -0.0416666642f},
    {"AI09AX", 0, {0, 8, 0, 9, 0, 23}, -0.0208333321f, -179.958328f},
    {"JO22AA", 0, {9, 14, 2, 2, 0, 0}, 52.020832f, 4.0416665f},
    {"IO81XX", 0, {8, 14, 8, 1, 23, 23}, 51.979168f, -2.0416667f},
    // Out of range: flagged, and still converted on the raw values.
    {"SA00AA", 1, {18, 0, 0, 0, 0, 0}, -89.979164f, 180.041672f},
    {"IO9AWM", 1, {8, 14, 9, 17, 22, 12}, 67.520836f, -0.125f},
    {"io91wm", 1, {40, 46, 9, 1, 54, 44}, 372.854156f, 642.541687f},
};

TEST(Locator, ConvertsToTheCentreOfTheSubsquareAndFlagsBadPlaces) {
    for (const auto& c : locator_cases) {
        SCOPED_TRACE(c.locin);
        record::Contest contest;
        contest.locin = c.locin;
        contest.locbad = static_cast<int16_t>(1 - c.locbad);  // must be overwritten
        locconvert(contest);
        EXPECT_EQ(contest.locbad, c.locbad);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(contest.locdigit[i + 1], c.digits[i]) << "place " << i + 1;
        EXPECT_EQ(contest.loclat, c.loclat);
        EXPECT_EQ(contest.loclong, c.loclong);
    }
}

TEST(Locator, EachPlaceAcceptsExactlyItsInclusiveRange) {
    // Each place tried with the characters just outside and at both ends.
    struct Place { int index; const char* good; const char* bad; };
    const Place places[] = {
        {0, "AR", "@S09a"}, {1, "AR", "@S09r"}, {2, "09", "/:AI"},
        {3, "09", "/:AI"}, {4, "AX", "@YZ0x"}, {5, "AX", "@YZ9x"},
    };
    for (const auto& p : places) {
        for (const char* set : {p.good, p.bad}) {
            for (const char* ch = set; *ch; ++ch) {
                std::string loc = "JO01AA";
                loc[p.index] = *ch;
                SCOPED_TRACE(loc);
                const bool good = set == p.good;
                EXPECT_EQ(convert_locator(loc).locbad, good ? 0 : 1);
                EXPECT_EQ(first_bad_place(loc), good ? 0 : p.index + 1);
            }
        }
    }
    // Character codes above 127 are out of range, not negative.
    EXPECT_EQ(convert_locator("JO01A\xE9").locbad, 1);
    EXPECT_EQ(convert_locator("JO01A\xE9").locdigit[6], 0xE9 - 'A');
    EXPECT_EQ(first_bad_place("JO0\xFF" "A1"), 4);
    EXPECT_EQ(first_bad_place("JO01"), 5);  // a short text fails where it ends
}

TEST(Locator, ShortTextInTheRecordIsFlaggedNotReadPastItsEnd) {
    record::Contest contest;
    contest.locin = "JO0";
    locconvert(contest);
    EXPECT_EQ(contest.locbad, 1);
    EXPECT_EQ(contest.locdigit[1], 9);
}

// Rounding every intermediate to 32 bits would move many centres by a step:
// the converter must keep double intermediates and round only at the store.
TEST(Locator, OnlyDoubleIntermediatesGiveTheStoredCentres) {
    int latitudes_differing = 0;
    for (int field = 0; field < 18; ++field) {
        for (int square = 0; square < 10; ++square) {
            for (int sub = 0; sub < 24; ++sub) {
                const std::string loc = {'A', static_cast<char>('A' + field), '0', static_cast<char>('0' + square),
                                         'A', static_cast<char>('A' + sub)};
                const float q = static_cast<float>(sub) / 24.0f;
                const float s = q + -90.0f;
                const float t = static_cast<float>(10 * field + square) + s;
                const float single_lat = t + 1.0f / 48.0f;
                // Any precision from double upwards gives the same store.
                const long double wide = static_cast<long double>(10 * field + square) + (sub / 24.0L + -90.0L) +
                                         static_cast<long double>(1.0f / 48.0f);
                const float converted = convert_locator(loc).loclat;
                ASSERT_EQ(converted, static_cast<float>(wide)) << loc;
                if (single_lat != converted) ++latitudes_differing;
            }
        }
    }
    EXPECT_GT(latitudes_differing, 0);
}

}  // namespace

}  // namespace qrb::scoring
