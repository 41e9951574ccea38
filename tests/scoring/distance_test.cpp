// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "record/contest.h"
#include "scoring/locator.h"
#include "scoring/shown.h"

namespace qrb::scoring {

namespace {

// A value written with as many significant digits as the published text has
// (trailing zeros included), so "5414.970" checks seven digits.
std::string at_precision_of(float value, std::string_view text) {
    if (text == "0") return value == 0.0f ? "0" : "nonzero";
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        if (c != '0') leading = false;
        if (!leading) ++digits;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%#.*g", digits, static_cast<double>(value));
    std::string out = buffer;
    if (out.back() == '.') out.pop_back();
    return out;
}

struct PathCase {
    const char* home;
    const char* other;
    int16_t westward;
    const char* dlong;
    const char* cosdist;
    const char* distkm;
    const char* bearing;
    int km;
    int degrees;
};

// Worked pairs. The seven- and eight-digit texts are checked at their own
// precision; the nine-digit cosines name their 32-bit value exactly.
const PathCase path_cases[] = {
    {"IO91WM", "JO01AA", 0, "0.1666667", "0.999960244", "56.81343", "168.0716", 56, 168},
    {"JO22AA", "IO81XX", 1, "6.083333", "0.99786526", "416.3828", "271.7610", 416, 272},
    {"IO81XX", "JO22AA", 0, "6.083333", "0.99786526", "416.3828", "86.96551", 416, 87},
    {"IO91WM", "KN05AA", 0, "20.16667", "0.966607928", "1651.126", "108.0214", 1651, 108},
    {"FN31PR", "IO91WM", 0, "72.58334", "0.660057127", "5414.970", "52.21571", 5414, 52},
    // Same subsquare: the computed bearing (270.01) gives way to 0.
    {"IO91WM", "IO91WM", 1, "0", "0.99999994", "0", "0", 0, 0},
    // Short and due north, but the 32-bit cosine pulls the bearing to 340.
    {"IO91WM", "IO91WN", 1, "0", "0.999999702", "4.919443", "340.3759", 4, 340},
    // Same meridian west of 0: 359.972 becomes 0; east of 0 it stays 0.028.
    {"IO90AA", "IO91AA", 1, "0", "0.99984771", "111.1951", "0", 111, 0},
    {"IO91AA", "IO90AA", 1, "0", "0.99984771", "111.1951", "180.0280", 111, 180},
    {"KP20LE", "KP20LF", 0, "0", "0.999999762", "4.400142", "0.0279814", 4, 0},
    // Across the 180-degree meridian, the sum rounded near 360 first.
    {"RJ99XA", "AJ09AA", 0, "0.0833435", "0.999998927", "9.333495", "89.99334", 9, 90},
    {"AJ09AA", "RJ99XA", 1, "0.0833435", "0.999998927", "9.333495", "270.0067", 9, 270},
    // Exactly 180 degrees apart: over the pole, never westward.
    {"NJ50AA", "EJ50AA", 0, "180", "-0.999999762", "20011.60", "0.0279814", 20011, 0},
    // The smallest distance above 0, and the next row up giving 0.
    {"JP07AK", "JP07BK", 0, "0.0833333", "0.999999821", "3.810708", "89.95877", 3, 90},
    {"JP07AJ", "JP07BJ", 0, "0.0833333", "0.999999881", "0", "0", 0, 0},
    {"AA00AA", "RR99XX", 1, "0.0833435", "-0.999999762", "20011.60", "341.7951", 20011, 342},
    // Antipodal: the cosine reaches -1 and is clamped.
    {"JO01AA", "AD08AX", 1, "180", "-0.99999988", "20012.887", "269.9827", 20012, 270},
};

GreatCircle between(const char* home, const char* other) {
    const LocatorConversion h = convert_locator(home);
    const LocatorConversion o = convert_locator(other);
    return great_circle(h.loclat, h.loclong, o.loclat, o.loclong);
}

TEST(Distance, WorkedPairsGiveTheirDistanceBearingAndShownValues) {
    for (const auto& c : path_cases) {
        SCOPED_TRACE(std::string(c.home) + " to " + c.other);
        const GreatCircle g = between(c.home, c.other);
        EXPECT_EQ(g.westward, c.westward);
        EXPECT_EQ(at_precision_of(g.dlong, c.dlong), c.dlong);
        EXPECT_EQ(at_precision_of(g.cosdist, c.cosdist), c.cosdist);
        EXPECT_EQ(at_precision_of(g.distkm, c.distkm), c.distkm);
        EXPECT_EQ(at_precision_of(g.bearing, c.bearing), c.bearing);
        EXPECT_EQ(shown_km(g.distkm), c.km);
        EXPECT_EQ(shown_bearing(g.bearing), c.degrees);
        EXPECT_LT(g.bearing, 359.5f);
    }
}

TEST(Distance, ExactBitsOfTheStoredResults) {
    // The 32-bit values themselves, where the tables give fewer digits.
    GreatCircle g = between("IO91WM", "JO01AA");
    EXPECT_EQ(g.distkm, 56.8134346f);
    EXPECT_EQ(g.bearing, 168.071564f);
    EXPECT_EQ(g.dlong, 0.166666672f);
    g = between("RJ99XA", "AJ09AA");
    EXPECT_EQ(g.dlong, 0.0833435059f);  // not 0.0833333
    g = between("JO01AA", "AD08AX");
    EXPECT_EQ(g.dlong, 180.0f);
    EXPECT_EQ(g.cosdist, -0.99999988f);
    EXPECT_EQ(g.distkm, 20012.8867f);
    g = between("KP20LE", "KP20LF");
    EXPECT_EQ(g.bearing, 0.0279813968f);
}

TEST(Distance, RecordFacingCallCopiesInputsAndResults) {
    record::Contest contest;
    const LocatorConversion h = convert_locator("IO91WM");
    const LocatorConversion o = convert_locator("KN05AA");
    contest.homelat = h.loclat;
    contest.homelong = h.loclong;
    contest.otherlat = o.loclat;
    contest.otherlong = o.loclong;
    contest.westward = 1;
    distbearing(contest);
    EXPECT_EQ(contest.westward, 0);
    EXPECT_EQ(at_precision_of(contest.distkm, "1651.126"), "1651.126");
    EXPECT_EQ(at_precision_of(contest.bearing, "108.0214"), "108.0214");
    EXPECT_EQ(contest.distkm, static_cast<float>(static_cast<double>(contest.distdeg) * static_cast<double>(111.2f)));
    EXPECT_EQ(contest.homelat, h.loclat);  // inputs untouched
    EXPECT_EQ(contest.otherlong, o.loclong);
}

// The same computation with every intermediate in single precision: what a
// build with float temporaries would produce. It must differ, or the table
// rows would not show that the real pipeline keeps double intermediates.
struct SinglePath { float distkm; float bearing; };

float single_arccosine(float x, float degperrad) {
    const float c = std::sqrt((0.0f - x) * x + 1.0f);
    return (0.0f - std::atan(x / c)) + 90.0f / degperrad;
}

float single_clamp(float v) { return v >= 1.0f ? 0.9999999f : (v <= -1.0f ? -0.9999999f : v); }

SinglePath single_precision(const char* home, const char* other) {
    const LocatorConversion h = convert_locator(home);
    const LocatorConversion o = convert_locator(other);
    const GreatCircle real = between(home, other);  // borrow westward and dlong
    const float degperrad = 180.0f / (std::atan(1.0f) * 4.0f);
    const float r1 = h.loclat / degperrad;
    const float r2 = o.loclat / degperrad;
    const float rd = real.dlong == 0.0f ? 0.0f : real.dlong / degperrad;
    const float c1 = std::fabs(std::cos(r1));
    const float c2 = std::fabs(std::cos(r2));
    const float cosdist = single_clamp(std::sin(r1) * std::sin(r2) + (std::cos(rd) * c1) * c2);
    float distrad = single_arccosine(cosdist, degperrad);
    const float cosbear = single_clamp((std::sin(r2) - std::sin(r1) * cosdist) / (std::sin(distrad) * c1));
    float bearing = single_arccosine(cosbear, degperrad) * degperrad;
    if (real.westward) bearing = 360.0f - bearing;
    if (distrad < 0.0005f) distrad = 0.0f;
    const float distdeg = distrad * degperrad;
    if (distdeg == 0.0f) bearing = 0.0f;
    return {distdeg * 111.2f, bearing};
}

TEST(Distance, OnlyDoubleIntermediatesReproduceTheWorkedPairs) {
    int differing = 0;
    for (const auto& c : path_cases) {
        const SinglePath single = single_precision(c.home, c.other);
        const GreatCircle real = between(c.home, c.other);
        if (single.distkm != real.distkm || single.bearing != real.bearing) ++differing;
        EXPECT_EQ(at_precision_of(real.distkm, c.distkm), c.distkm);
    }
    EXPECT_GE(differing, 10);
    // Single precision turns the short hop north from 4 km at 340 degrees
    // into 5 km at 329 degrees.
    const SinglePath single = single_precision("IO91WM", "IO91WN");
    EXPECT_EQ(shown_km(single.distkm), 5);
    EXPECT_EQ(shown_bearing(single.bearing), 329);
    const GreatCircle real = between("IO91WM", "IO91WN");
    EXPECT_EQ(shown_km(real.distkm), 4);
    EXPECT_EQ(shown_bearing(real.bearing), 340);
}

// No worked pair tells a fused multiply-add from a multiply and an add (the
// intermediates are double already), so this checks the build itself: the
// tests are compiled with the flags of the scoring code, and with
// contraction allowed on a machine with FMA (aarch64, or x86-64 built for
// it) this expression would be fused.
TEST(Distance, TheBuildDoesNotFuseMultiplyAndAdd) {
    volatile double a = 1.0 + std::ldexp(1.0, -30);
    volatile double c = -(1.0 + std::ldexp(1.0, -29));
    const double x = a, z = c;
    const double product = x * x + z;  // x*x rounds to 1 + 2^-29 first
    EXPECT_EQ(product, 0.0);
    EXPECT_NE(std::fma(x, x, z), 0.0);  // what fusing would give: 2^-60
}

// Coordinates no locator gives (from a damaged data file): every value
// defined, nothing trapped, the shown values in range.
TEST(Distance, CoordinatesOutsideTheLocatorRangesGiveDefinedResults) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Odd { float homelat, homelong, otherlat, otherlong; bool finite; };
    const Odd inputs[] = {
        {90.0f, 0.0f, 51.0f, 1.0f, true},
        {-90.0f, 10.0f, 90.0f, -10.0f, true},
        {1e30f, -0.125f, 51.5f, 0.5f, true},
        {51.5f, 1e30f, -1e30f, 3.0f, true},
        // Not a number in, not a number out; so too when the longitudes
        // are so large that their sum overflows.
        {nan, 0.0f, 51.0f, 1.0f, false},
        {51.0f, 1.0f, 51.0f, nan, false},
        {inf, -inf, 51.0f, 1.0f, false},
        {3.4e38f, 3.4e38f, -3.4e38f, -3.4e38f, false},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(testing::Message() << in.homelat << " " << in.homelong << " " << in.otherlat << " "
                                        << in.otherlong);
        const GreatCircle g = great_circle(in.homelat, in.homelong, in.otherlat, in.otherlong);
        if (in.finite) {
            // Finite working values keep the cosine inside [-1, 1] and hence
            // the distance inside half the globe.
            EXPECT_GE(g.distkm, 0.0f);
            EXPECT_LE(g.distkm, 20020.0f);
            EXPECT_FALSE(std::isnan(g.bearing));
        } else {
            EXPECT_TRUE(std::isnan(g.distkm));
        }
        EXPECT_GE(shown_km(g.distkm), 0);
        EXPECT_LE(shown_km(g.distkm), 20020);
        EXPECT_GE(shown_bearing(g.bearing), 0);
        EXPECT_LE(shown_bearing(g.bearing), 360);
    }
}

}  // namespace

}  // namespace qrb::scoring
