// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ninedigits.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qrb::text {

namespace {

std::string nine_digits(float value) {
    char buffer[32];
    return std::string(buffer, write_nine_digits(buffer, value));
}

// What the formatter must give: nine significant digits in the general
// form, as std::to_chars (and printf's "%.9g") write them.
std::string expected(float value) {
    char buffer[64];
    return std::string(buffer,
                       std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                     std::chars_format::general, 9)
                           .ptr);
}

// Each value and its negative, compared; stops at the first difference.
void expect_same(const std::vector<float>& values) {
    for (const float v : values) {
        ASSERT_EQ(nine_digits(v), expected(v)) << expected(v) << " bits " << std::bit_cast<uint32_t>(v);
        ASSERT_EQ(nine_digits(-v), expected(-v)) << expected(-v);
    }
}

std::vector<float> around(float centre, int steps) {
    std::vector<float> out{centre};
    float up = centre;
    float down = centre;
    for (int i = 0; i < steps; ++i) {
        out.push_back(up = std::nextafter(up, INFINITY));
        out.push_back(down = std::nextafter(down, 0.0f));
    }
    return out;
}

TEST(NineDigits, TheCalculatorsOwnValuesAndTheSpecialOnes) {
    expect_same({51.5208321f, -0.125f, 0.0416666679f, 56.8134346f, 168.071564f, 3.0f, 20012.8867f, 0.0279813968f,
                0.0f, 1.0f, 100.0f, 0.5f, 0.1f, 0.2f, 0.3f, 16777216.0f, 16777215.0f, 99999.9953f, 0.999999940f,
                std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()});
    EXPECT_EQ(nine_digits(std::numeric_limits<float>::quiet_NaN()), expected(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(nine_digits(-0.0f), "-0");
}

// Near every power of ten the number of digits before the point changes,
// and a value just below one can round up to it.
TEST(NineDigits, PowersOfTenAndTheirNeighbours) {
    for (int power = -45; power <= 38; ++power) {
        SCOPED_TRACE(power);
        const auto exact = static_cast<float>(std::pow(10.0L, power));
        if (exact != 0.0f && std::isfinite(exact)) expect_same(around(exact, 40));
    }
}

// Values that lie exactly half way between two nine-digit texts: they go
// to the even neighbour. 1 + j/512 has nine decimals ending in 5 for odd j;
// 2^20 + k/8 has seven digits and three decimals ending in 5 for odd k.
TEST(NineDigits, HalfwayCasesGoToTheEvenDigit) {
    std::vector<float> ties;
    for (int j = 1; j < 512; j += 2) ties.push_back(1.0f + static_cast<float>(j) / 512.0f);
    for (int k = 1; k < 4000; k += 2) ties.push_back(1048576.0f + static_cast<float>(k) / 8.0f);
    for (int k = 1; k < 4000; k += 2) ties.push_back(std::ldexp(1.0f + static_cast<float>(k) / 8192.0f, -3));
    expect_same(ties);
    EXPECT_EQ(nine_digits(1.001953125f), "1.00195312");  // 2 is even
    EXPECT_EQ(nine_digits(1.005859375f), "1.00585938");  // 7 rounds up to 8
    EXPECT_EQ(nine_digits(1048576.125f), "1048576.12");
    EXPECT_EQ(nine_digits(1048576.375f), "1048576.38");
}

TEST(NineDigits, SubnormalsAndTheSmallestNormals) {
    std::vector<float> values = around(std::numeric_limits<float>::min(), 50);
    for (uint32_t bits = 1; bits < 0x800000; bits = bits * 3 + 7) values.push_back(std::bit_cast<float>(bits));
    values.push_back(std::bit_cast<float>(0x7FFFFFu));
    expect_same(values);
}

// "%.9g" writes the exponent form below 1E-04 and from 1E+09 on, where the
// power of ten after rounding decides.
TEST(NineDigits, TheSwitchToTheExponentForm) {
    for (const float edge : {1e-4f, 1e-5f, 1e9f, 1e8f, 1e10f}) expect_same(around(edge, 2000));
    EXPECT_EQ(nine_digits(9.99999975e-05f), "9.99999975e-05");
    EXPECT_EQ(nine_digits(std::nextafter(9.99999975e-05f, 1.0f)), "0.000100000005");
    EXPECT_EQ(nine_digits(999999936.0f), "999999936");
    EXPECT_EQ(nine_digits(1e9f), "1e+09");
}

TEST(NineDigits, AgreesWithToCharsOnADenseSample) {
    // Every 127th float from 1E-05 to 1E+10, and random bit patterns.
    std::vector<float> values;
    for (uint32_t bits = std::bit_cast<uint32_t>(1e-5f); bits < std::bit_cast<uint32_t>(1e10f); bits += 127) {
        values.push_back(std::bit_cast<float>(bits));
    }
    std::mt19937 random(99);
    for (int i = 0; i < 200000; ++i) {
        const float v = std::bit_cast<float>(static_cast<uint32_t>(random()) & 0x7FFFFFFFu);
        if (!std::isnan(v)) values.push_back(v);
    }
    expect_same(values);
}

// From 1 up to 2^23 the digits come from an integer product and a shift:
// every binade there, with all its mantissas at a stride, its first and
// last ones, and the edges where the power of ten changes inside it.
TEST(NineDigits, TheIntegerRangeAgreesBinadeByBinade) {
    for (int exponent = 0; exponent < 23; ++exponent) {
        SCOPED_TRACE(exponent);
        const float low = std::ldexp(1.0f, exponent);
        const auto first = std::bit_cast<uint32_t>(low);
        std::vector<float> values = around(low, 300);
        values.push_back(std::nextafter(std::ldexp(1.0f, exponent + 1), 0.0f));
        const uint32_t stride = exponent < 15 ? 61 : 997;  // the distances and bearings densest
        for (uint32_t bits = first; bits < first + 0x800000; bits += stride)
            values.push_back(std::bit_cast<float>(bits));
        expect_same(values);
    }
    expect_same(around(0x1p23f, 300));
}

// The float times 10^k is exactly half way between two nine-digit numbers
// when its mantissa m satisfies m 10^k = 2^(s-1) modulo 2^s, s being the
// bits shifted out: m = 2^(s-1-k) / 5^k modulo 2^(s-k). Every binade of the
// integer range, both of its powers of ten, a few hundred ties each.
TEST(NineDigits, EveryKindOfTieInTheIntegerRangeGoesToTheEvenDigit) {
    std::vector<float> ties;
    for (int exponent = 0; exponent < 23; ++exponent) {
        const int shift = 23 - exponent;
        const double low = std::ldexp(1.0, exponent);
        const auto power = static_cast<int>(std::floor(std::log10(low)));
        for (const int p : {power, power + 1}) {
            const int k = 8 - p;
            if (k >= shift) continue;  // no bits below the ninth digit: no ties
            const uint64_t modulus = uint64_t{1} << (shift - k);
            uint64_t five_power = 1;
            for (int i = 0; i < k; ++i) five_power = five_power * 5 % modulus;
            uint64_t inverse = 1;  // of an odd number modulo a power of two, by Newton's steps
            for (int i = 0; i < 6; ++i) inverse = inverse * (2 - five_power * inverse) % modulus;
            const uint64_t residue = (uint64_t{1} << (shift - 1 - k)) % modulus * inverse % modulus;
            const uint64_t start = (uint64_t{1} << 23) + (residue + modulus - (uint64_t{1} << 23) % modulus) % modulus;
            int found = 0;
            for (uint64_t m = start; m < (uint64_t{1} << 24) && found < 300; m += modulus) {
                const auto value = static_cast<float>(std::ldexp(static_cast<double>(m), exponent - 23));
                if (static_cast<int>(std::floor(std::log10(static_cast<double>(value)))) != p) continue;
                const double scaled = static_cast<double>(value) * std::pow(10.0, k);  // exact: below 2^51
                ASSERT_EQ(scaled - std::floor(scaled), 0.5) << value;
                ties.push_back(value);
                ties.push_back(std::nextafter(value, 0.0f));
                ties.push_back(std::nextafter(value, INFINITY));
                ++found;
            }
        }
    }
    ASSERT_FALSE(ties.empty());
    expect_same(ties);
    EXPECT_EQ(nine_digits(1048576.125f), "1048576.12");  // a tie of this range, to the even 2
}

std::string whole(int value) {
    char buffer[16];
    return std::string(buffer, write_whole(buffer, value));
}

std::string whole_expected(int value) {
    char buffer[16];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Whole numbers: every one the calculator shows (km, degrees, points) and
// beyond the fast range, the ends of int.
TEST(WholeText, EveryNumberAroundTheFastRangeAndTheEndsOfInt) {
    for (int value = -2000; value <= 200000; ++value) ASSERT_EQ(whole(value), whole_expected(value)) << value;
    for (const int value : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 999999999, 1000000000})
        EXPECT_EQ(whole(value), whole_expected(value));
}

}  // namespace

}  // namespace qrb::text
