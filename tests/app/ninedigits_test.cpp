#include "app/ninedigits.h"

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

namespace {

std::string ninedigits(float value) {
    char buffer[32];
    return std::string(buffer, writeninedigits(buffer, value));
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
void expectsame(const std::vector<float>& values) {
    for (const float v : values) {
        ASSERT_EQ(ninedigits(v), expected(v)) << expected(v) << " bits " << std::bit_cast<uint32_t>(v);
        ASSERT_EQ(ninedigits(-v), expected(-v)) << expected(-v);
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
    expectsame({51.5208321f, -0.125f, 0.0416666679f, 56.8134346f, 168.071564f, 3.0f, 20012.8867f, 0.0279813968f,
                0.0f, 1.0f, 100.0f, 0.5f, 0.1f, 0.2f, 0.3f, 16777216.0f, 16777215.0f, 99999.9953f, 0.999999940f,
                std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()});
    EXPECT_EQ(ninedigits(std::numeric_limits<float>::quiet_NaN()), expected(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(ninedigits(-0.0f), "-0");
}

// Near every power of ten the number of digits before the point changes,
// and a value just below one can round up to it.
TEST(NineDigits, PowersOfTenAndTheirNeighbours) {
    for (int power = -45; power <= 38; ++power) {
        SCOPED_TRACE(power);
        const auto exact = static_cast<float>(std::pow(10.0L, power));
        if (exact != 0.0f && std::isfinite(exact)) expectsame(around(exact, 40));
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
    expectsame(ties);
    EXPECT_EQ(ninedigits(1.001953125f), "1.00195312");  // 2 is even
    EXPECT_EQ(ninedigits(1.005859375f), "1.00585938");  // 7 rounds up to 8
    EXPECT_EQ(ninedigits(1048576.125f), "1048576.12");
    EXPECT_EQ(ninedigits(1048576.375f), "1048576.38");
}

TEST(NineDigits, SubnormalsAndTheSmallestNormals) {
    std::vector<float> values = around(std::numeric_limits<float>::min(), 50);
    for (uint32_t bits = 1; bits < 0x800000; bits = bits * 3 + 7) values.push_back(std::bit_cast<float>(bits));
    values.push_back(std::bit_cast<float>(0x7FFFFFu));
    expectsame(values);
}

// "%.9g" writes the exponent form below 1E-04 and from 1E+09 on, where the
// power of ten after rounding decides.
TEST(NineDigits, TheSwitchToTheExponentForm) {
    for (const float edge : {1e-4f, 1e-5f, 1e9f, 1e8f, 1e10f}) expectsame(around(edge, 2000));
    EXPECT_EQ(ninedigits(9.99999975e-05f), "9.99999975e-05");
    EXPECT_EQ(ninedigits(std::nextafter(9.99999975e-05f, 1.0f)), "0.000100000005");
    EXPECT_EQ(ninedigits(999999936.0f), "999999936");
    EXPECT_EQ(ninedigits(1e9f), "1e+09");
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
    expectsame(values);
}

}  // namespace
