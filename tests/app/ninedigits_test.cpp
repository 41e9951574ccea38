#include "app/ninedigits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string ninedigits(float value) {
    char buffer[32];
    return std::string(buffer, writeninedigits(buffer, value));
}

std::string printed(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

TEST(NineDigits, WritesWhatPrintfWrites) {
    const float values[] = {
        51.5208321f, -0.125f, 0.0416666679f, 56.8134346f, 168.071564f, 3.0f, 20012.8867f, 0.0279813968f,
        0.0f, -0.0f, 1.0f, 100.0f, 1e-4f, std::nextafter(1e-4f, 0.0f), 9.99999994e-5f, 1e9f,
        std::nextafter(1e9f, 0.0f), 999999999.0f, 123456789.0f, 0.5f, 1e30f, 1e-30f, 1e-45f,
        std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
        16777216.0f, 16777215.0f, 0.1f, 0.2f, 0.3f, 99999.9953f, 0.999999940f,
        1234567.125f, 1234567.375f, -1234567.625f,  // exact ties at the ninth digit go to even
    };
    for (const float v : values) EXPECT_EQ(ninedigits(v), printed(v)) << printed(v);
}

TEST(NineDigits, AgreesWithPrintfOverTheWholeRange) {
    std::mt19937 random(99);
    for (int i = 0; i < 300000; ++i) {
        float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Half of them where the calculator's values lie.
        if (i % 2) v = std::ldexp(static_cast<float>(random() % 16777216), static_cast<int>(random() % 64) - 50);
        if (std::isnan(v)) continue;
        ASSERT_EQ(ninedigits(v), printed(v)) << printed(v);
    }
}

}  // namespace
