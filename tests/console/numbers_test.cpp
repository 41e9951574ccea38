// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "console/decimal.h"

namespace qrb::console {

namespace {

// Tests write a blank as "·" where it matters, so the texts line up with
// the way they are read on paper.
std::string dots(const std::string& text) {
    std::string out;
    for (char c : text) out += c == ' ' ? std::string("·") : std::string(1, c);
    return out;
}

TEST(Numbers, FloatsInTemplates) {
    struct Case { float value; const char* pattern; const char* text; };
    const Case cases[] = {
        {51.0625f, "###.###", "·51.063"},       // a tie at three decimals goes up
        {-51.0625f, "###.###", "-51.063"},      // and away from zero
        {-1.5f, "###.###", "·-1.500"},
        {0.05f, "###.###", "··0.050"},
        {-0.0001f, "###.###", "·-0.000"},       // rounds to zero, keeps its sign
        {123.4567f, "###.###", "123.457"},
        {-123.4567f, "###.###", "%-123.457"},
        {-12.5f, "###.###", "-12.500"},
        {-123.4f, "###.###", "%-123.400"},
        {0.0005f, "###.###", "··0.001"},        // first digit just beyond the decimals
        {0.0004f, "###.###", "··0.000"},
        {0.00001f, "###.###", "··0.000"},
        {0.9996f, "###.###", "··1.000"},        // carry into the integer part
        {-0.125f, "####.###", "··-0.125"},
        {-179.95833f, "####.###", "-179.958"},
        {51.0625f, "+###.###", "·+51.063"},
        {-1.9583334f, "+###.###", "··-1.958"},
        {0.041666668f, "+###.###", "··+0.042"},
        {0.0f, "+###.###", "··+0.000"},
        {-0.0f, "+###.###", "··+0.000"},        // negative zero is zero
        {179.95833f, "+###.###", "+179.958"},
        {999.9994f, "+###.###", "+999.999"},
        {999.9996f, "+###.###", "%+1000.000"},
        {12.5f, "#####", "···13"},
        {2.5f, "#####", "····3"},
        {3.5f, "#####", "····4"},
        {-2.5f, "#####", "···-3"},
        {0.4f, "#####", "····0"},
        {0.5f, "#####", "····1"},
        {1200.0f, "#####", "·1200"},
        {168.0f, "###", "168"},
        {12345678.0f, "######", "%12345678"},   // a page total without page totals
        {12345678.0f, "########", "12345678"},
        {20012.887f, "#####", "20013"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.pattern);
        EXPECT_EQ(dots(templatenumber(c.pattern, c.value)), c.text);
    }
}

TEST(Numbers, IntegersInTemplates) {
    struct Case { int value; const char* pattern; const char* text; };
    const Case cases[] = {
        {12, "####", "··12"},     {0, "####", "···0"},          {1999, "####", "1999"},
        {12345, "####", "%12345"}, {7, "###", "··7"},           {1234, "######", "··1234"},
        {-5, "###", "·-5"},        {-999, "###", "%-999"},       {144, "+###.###", "+144.000"},
        {1000, "#####", "·1000"},  {32767, "#####", "32767"},    {-32768, "#####", "%-32768"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.pattern);
        EXPECT_EQ(dots(templatenumber(c.pattern, c.value)), c.text);
    }
}

TEST(Numbers, OverflowBeyondFourPlacesTurnsToTheExponentForm) {
    EXPECT_EQ(templatenumber("###", 12345678), "%1.234568E+07");
    EXPECT_EQ(templatenumber("###", -1000000), "%-1E+06");
    EXPECT_EQ(templatenumber("###.###", 1e30f), "%1E+30");
    EXPECT_EQ(templatenumber("+###.###", -3.4028235e38f), "%-3.402823E+38");
    // Four places over is still written out in full.
    EXPECT_EQ(templatenumber("###", 1234567), "%1234567");
    EXPECT_EQ(templatenumber("###", 12345678.0f), "%1.234568E+07");
}

TEST(Numbers, FreeFormat) {
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {51.0625f, "·51.0625·"},
        {-0.125f, "-.125·"},
        {0.5f, "·.5·"},
        {1.0f / 3.0f, "·.3333333·"},
        {2.0f / 3.0f, "·.6666667·"},
        {1234567.0f, "·1234567·"},
        {1234567.5f, "·1234568·"},
        {1234568.5f, "·1234569·"},       // halves away from zero
        {-1234568.5f, "-1234569·"},
        {12345678.0f, "·1.234568E+07·"},
        {10000000.0f, "·1E+07·"},
        {9999999.0f, "·9999999·"},
        {0.0000001f, "·.0000001·"},
        {0.00001234f, "·1.234E-05·"},
        {0.041666668f, "·4.166667E-02·"},
        {0.0f, "·0·"},
        {-0.0f, "·0·"},
        {51.520832f, "·51.52083·"},
        {51.520828f, "·51.52083·"},
        {-179.958328f, "-179.9583·"},
        {20012.887f, "·20012.89·"},
        {9.9999996f, "·10·"},            // carry through every digit
        {1e30f, "·1E+30·"},
        {1e-40f, "·9.999946E-41·"},      // a subnormal, 9.99994610e-41 exactly
        {3.4028235e38f, "·3.402823E+38·"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dots(freenumber(c.value)), c.text);
    }
    struct IntCase { int value; const char* text; };
    const IntCase ints[] = {
        {5, "·5·"}, {-5, "-5·"}, {0, "·0·"}, {1999, "·1999·"}, {12345678, "·12345678·"},
        {-32768, "-32768·"}, {std::numeric_limits<int>::min(), "-2147483648·"},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dots(freenumber(c.value)), c.text);
    }
}

TEST(Numbers, NotANumberAndInfinityHaveFixedTexts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(freenumber(nan), " NaN ");
    EXPECT_EQ(freenumber(-nan), " NaN ");
    EXPECT_EQ(freenumber(inf), " Inf ");
    EXPECT_EQ(freenumber(-inf), "-Inf ");
    EXPECT_EQ(templatenumber("###.###", nan), "%NaN");
    EXPECT_EQ(templatenumber("#####", inf), "%Inf");
    EXPECT_EQ(templatenumber("+###.###", -inf), "%-Inf");
}

// The reference: every digit the C library prints for the float widened to
// double (exact in glibc), then cut to 16 digits half up on the 17th.
std::string reference_sixteen(float value) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "%.130e", static_cast<double>(std::fabs(value)));
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 130);
    int power = std::atoi(std::strchr(buffer, 'e') + 1);
    std::string kept = digits.substr(0, 16);
    if (digits[16] >= '5') {
        int i = 15;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++power;
        }
    }
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
    return kept + "e" + std::to_string(power + 1);
}

TEST(Numbers, FloatDigitsComeFromTheExactValue) {
    // Random bit patterns over the whole range, and the values the program
    // handles most: coordinates, distances and totals.
    std::mt19937 random(20240611);
    int checked = 0;
    for (int i = 0; i < 40000; ++i) {
        float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (i % 2 == 1) value = std::uniform_real_distribution<float>(-20100.0f, 20100.0f)(random);
        if (!std::isfinite(value) || value == 0.0f) continue;
        const Decimal x = decimal_of(value);
        ASSERT_EQ(x.digits + "e" + std::to_string(x.before), reference_sixteen(value)) << value;
        ASSERT_EQ(x.negative, value < 0.0f);
        ++checked;
    }
    EXPECT_GT(checked, 38000);
    // 0.1 widened to double is 0.100000001490116119384765625: sixteen digits
    // keep the 1490116 part.
    const Decimal tenth = decimal_of(0.1f);
    EXPECT_EQ(tenth.digits, "1000000014901161");
    EXPECT_EQ(tenth.before, 0);
    EXPECT_EQ(exact_decimal(0.1f).digits, "100000001490116119384765625");
}

TEST(Numbers, RoundingLooksOnlyAtTheFirstDroppedDigit) {
    Decimal x{false, "12345", 3};  // 123.45
    round_to(x, 4);
    EXPECT_EQ(x.digits, "1235");
    Decimal nines{false, "99996", 1};  // 9.9996
    round_to(nines, 4);
    EXPECT_EQ(nines.digits, "1");
    EXPECT_EQ(nines.before, 2);
    Decimal down{false, "1234999", 1};
    round_to(down, 4);
    EXPECT_EQ(down.digits, "1235");
    round_to(down, 3);  // from the already rounded digits: 1235 gives 124
    EXPECT_EQ(down.digits, "124");
}

// Every digit the C library prints for a float magnitude widened to double,
// with the place of the point, trailing zeros dropped.
std::string reference_exact(float magnitude) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "%.130e", static_cast<double>(magnitude));
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 130);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits + "e" + std::to_string(std::atoi(std::strchr(buffer, 'e') + 1) + 1);
}

TEST(Numbers, ExactDigitsOfEveryExponentInWholeIntegerArithmetic) {
    // Each exponent from the smallest normal to the largest, with the lowest,
    // the highest and random mantissas: the large ones are written in
    // nineteen-digit pieces, whose leading zeros (2^70 is 118 then
    // 0591620717411303424) must survive.
    std::mt19937 random(7);
    for (uint32_t biased = 1; biased < 255; ++biased) {
        for (int i = 0; i < 40; ++i) {
            const uint32_t fraction = i == 0 ? 0 : i == 1 ? 0x7FFFFF : static_cast<uint32_t>(random()) & 0x7FFFFF;
            const float value = std::bit_cast<float>(biased << 23 | fraction);
            const Decimal x = exact_decimal(value);
            ASSERT_EQ(x.digits + "e" + std::to_string(x.before), reference_exact(value)) << value;
        }
    }
    EXPECT_EQ(exact_decimal(0x1p70f).digits, "1180591620717411303424");
    EXPECT_EQ(exact_decimal(0x1p64f).digits, "18446744073709551616");
}

// An integer's shortcut against the general way from its digits, and a
// whole float's digits against its integer's, which lets the float take
// the integer's way.
TEST(Numbers, IntegerShortcutsGiveTheGeneralTexts) {
    const char* const patterns[] = {"###", "####", "#####", "######", "########", "+###", "+#####", "", "+"};
    auto check = [&](int value) {
        for (const char* pattern : patterns)
            ASSERT_EQ(templatenumber(pattern, value), template_digits(pattern, decimal_of(value)))
                << value << " in \"" << pattern << "\"";
        const Decimal whole = decimal_of(static_cast<float>(value));
        const Decimal integer = decimal_of(value);
        ASSERT_EQ(whole.digits + "e" + std::to_string(whole.before),
                  integer.digits + "e" + std::to_string(integer.before));
        ASSERT_EQ(whole.negative, integer.negative);
        // Free format keeps seven digits of a float.
        if (std::abs(value) < 10000000) {
            ASSERT_EQ(freenumber(value), freenumber(static_cast<float>(value))) << value;
        }
    };
    for (int value = -120000; value <= 120000; ++value) check(value);
    for (int power = 10; power <= 10000000; power *= 10)
        for (int value : {power - 1, power, power + 1}) {
            check(value);
            check(-value);
        }
    // Whole floats up to the ends of the int range, and the first beyond.
    std::mt19937 random(9);
    for (int i = 0; i < 100000; ++i) {
        const auto value = static_cast<float>(static_cast<int32_t>(random()));
        ASSERT_EQ(templatenumber("########", value), template_digits("########", decimal_of(value))) << value;
    }
    EXPECT_EQ(templatenumber("###", 0x1p31f), "%2.147484E+09");
    EXPECT_EQ(templatenumber("###", -0x1p31f), "%-2.147484E+09");
    EXPECT_EQ(templatenumber("#####", -0.0f), "    0");
    EXPECT_EQ(templatenumber("###", std::numeric_limits<int>::min()), "%-2.147484E+09");
    EXPECT_EQ(templatenumber("##########", std::numeric_limits<int>::max()), "2147483647");
    EXPECT_EQ(templatenumber("+##########", std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(freenumber(123456789), " 123456789 ");
}

// Floats with decimals in their template, the coordinates above all,
// against the general way from their digits: ties at the decimals and at
// the seventeenth digit, carries into a new digit, values that round to
// zero, each end of the shortcut's range and a sample of all of it.
TEST(Numbers, FractionShortcutGivesTheGeneralTexts) {
    const char* const patterns[] = {"+###.###", "###.###", "####.###",         "#.#", "+#.##", "##.#####",
                                    ".###",     "+.#",     "########.########"};
    auto check = [&](float value) {
        for (const float v : {value, -value})
            for (const char* pattern : patterns)
                ASSERT_EQ(templatenumber(pattern, v), template_digits(pattern, decimal_of(v)))
                    << std::bit_cast<uint32_t>(v) << " in \"" << pattern << "\"";
    };
    auto around = [&](float centre, int steps) {
        float up = centre;
        float down = centre;
        for (int i = 0; i < steps; ++i) {
            check(up = std::nextafter(up, INFINITY));
            check(down = std::nextafter(down, 0.0f));
        }
        check(centre);
    };
    for (float v = 51.0f; v < 51.02f; v = std::nextafter(v, INFINITY)) check(v);
    for (const float centre : {0x1p-20f, 0x1p20f, 0.0005f, 0.00005f, 0.05f, 0.5f, 9.9995f, 99.9995f, 999.9995f,
                               999.99995f, 1.0f, 10.0f, 100.0f, 1000.0f, 51.0625f, 179.958333f, 0.041666668f})
        around(centre, 200);
    // Latitudes and longitudes of every row and column, as the converter's
    // steps make them.
    for (int n = 0; n < 4320; ++n) {
        check(static_cast<float>(-90.0 + n / 24.0 + 1.0 / 48.0));
        check(static_cast<float>(-180.0 + n / 12.0 + 1.0 / 24.0));
    }
    std::mt19937 random(13);
    for (int i = 0; i < 60000; ++i) {
        const auto biased = static_cast<uint32_t>(105 + random() % 46);
        check(std::bit_cast<float>(biased << 23 | (static_cast<uint32_t>(random()) & 0x7FFFFF)));
    }
}

}  // namespace

}  // namespace qrb::console
