// SPDX-License-Identifier: GPL-3.0-or-later
// The rules by which the values of a data file are read: numbers, text
// fields, callsign lines, the file's end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/faults.h"
#include "store/fieldreader.h"
#include "tests/platform/faultof.h"

namespace qrb::store {

namespace {

TEST(FieldReader, WholeNumbersRoundHalvesToEven) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {" 144 \r\n", 144},
        {"123.5", 124},
        {"124.5", 124},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.5", 2},
        {".4999999", 0},
        // Exact decimal rounding: a double would see 124.5 here.
        {"124.50000000000000000001", 125},
        {"1E3", 1000},
        {"2.5D1", 25},
        {"12500E-2", 125},
        {"+7", 7},
        {"-0", 0},
        {"32767.4", 32767},
        {"-32768.5", -32768},
        {"0.000000000000000000000000000000000000001E39", 1},
    };
    for (const auto& c : cases) {
        FieldReader reader(c.text);
        EXPECT_EQ(reader.read_integer(), c.expected) << c.text;
    }
}

TEST(FieldReader, NumbersOutsideTheirFieldOverflow) {
    const struct {
        const char* text;
        bool is_long;
    } cases[] = {
        {"40000", false}, {"32767.5", false}, {"-32769", false}, {"1E5", false},
        {"2147483647.5", true}, {"-2147483649", true}, {"9E99999999999999999999", true},
    };
    for (const auto& c : cases) {
        FieldReader reader(c.text);
        EXPECT_EQ(platform::fault_of([&] { c.is_long ? reader.read_long() : reader.read_integer(); }), 6) << c.text;
    }
    FieldReader in_range("2147483647 -2147483648");
    EXPECT_EQ(in_range.read_long(), 2147483647);
    EXPECT_EQ(in_range.read_long(), std::numeric_limits<int32_t>::min());
}

TEST(FieldReader, FloatsTakeTheNearestFloat) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {" 51.0625 ", 51.0625f},
        {"-.125", -0.125f},
        {" 4.166667E-02 ", 0.04166667f},
        {"52.97916", 52.97916f},
        {"1.234568E+07", 12345680.0f},
        {"1.5D3", 1500.0f},
        {"3.4028235E38", std::numeric_limits<float>::max()},
        {"1E-60", 0.0f},  // too small for a float: the nearest is zero
    };
    for (const auto& c : cases) {
        FieldReader reader(c.text);
        EXPECT_EQ(reader.read_float(), c.expected) << c.text;
    }
    FieldReader negative_tiny("-1E-60");
    EXPECT_TRUE(std::signbit(negative_tiny.read_float()));
    for (const char* huge : {"3.5E38", "-1E39", "1E999999"}) {
        FieldReader reader(huge);
        EXPECT_EQ(platform::fault_of([&] { reader.read_float(); }), 6) << huge;
    }
}

TEST(FieldReader, TextThatIsNoNumberIsRefused) {
    for (const char* text : {"abc", "inf", "nan", "-inf", "1E", "1E+", ".", "-", "1.2.3", "--1", "12abc", "0x10",
                             "\t5", "\n5", " \r\n", "5\n"}) {
        FieldReader floats(text);
        EXPECT_EQ(platform::fault_of([&] { floats.read_float(); }), 13) << text;
        FieldReader integers(text);
        EXPECT_EQ(platform::fault_of([&] { integers.read_integer(); }), 13) << text;
    }
}

TEST(FieldReader, NumbersEndAtABlankCommaOrLineEnd) {
    // Blanks after a field, then one comma or CR LF, are taken with it;
    // anything else waits for the next value.
    FieldReader reader(" 1 , 2,3\r\n  4   \r\n5 6\r7 \n8");
    EXPECT_EQ(reader.read_integer(), 1);
    EXPECT_EQ(reader.read_integer(), 2);
    EXPECT_EQ(reader.read_integer(), 3);
    EXPECT_EQ(reader.read_integer(), 4);
    EXPECT_EQ(reader.read_integer(), 5);
    EXPECT_EQ(reader.read_integer(), 6);
    EXPECT_EQ(reader.read_integer(), 7);   // a CR alone ends the line too
    EXPECT_EQ(reader.read_line(), "\n8");  // a lone LF stays for the next value
}

TEST(FieldReader, TextFields) {
    const struct {
        const char* bytes;
        const char* first;
        const char* second;
    } cases[] = {
        {"IO91WB\r\nY\r\n", "IO91WB", "Y"},
        {"  \t\nIO91WB   \r\nn\r\n", "IO91WB", "n"},  // leading blanks, tabs, LF and trailing blanks dropped
        {"A B\tC ,D\r\n", "A B\tC", "D"},           // a comma ends the field
        {"\"A, \r\nB\"  ,\"C\"\r\n", "A, \r\nB", "C"},  // quotes hold commas and line ends
        {"\r\n\r\n", "", ""},                         // empty values
        {"\"AB\"CD\r\n", "AB", "CD"},                 // what follows a closing quote is the next value
        {"X\r\n\"open to the end", "X", "open to the end"},
    };
    for (const auto& c : cases) {
        FieldReader reader(c.bytes);
        EXPECT_EQ(reader.read_text(), c.first) << c.bytes;
        EXPECT_EQ(reader.read_text(), c.second) << c.bytes;
    }
}

TEST(FieldReader, CallsignLinesAreReadWhole) {
    using namespace std::string_literals;
    const std::string bytes = "  G4ABC, \"X\" \r\n\r\nPA\0\0" "3XYZ\r\nLAST"s;
    FieldReader reader(bytes);
    EXPECT_EQ(reader.read_line(), "  G4ABC, \"X\" ");
    EXPECT_EQ(reader.read_line(), "");
    EXPECT_EQ(reader.read_line(), "PA3XYZ");  // NUL bytes dropped
    EXPECT_EQ(reader.read_line(), "LAST");    // no CR LF: ends at the end of the file
    EXPECT_EQ(platform::fault_of([&] { reader.read_line(); }), 62);
}

TEST(FieldReader, EndOfFileOnlyBeforeAValueHasBegun) {
    using namespace std::string_literals;
    // Ctrl-Z ends the file wherever it stands.
    const std::string bytes = " 5 \r\nG4\x1a" "ABC\r\n 7 \r\n"s;
    FieldReader cut(bytes);
    EXPECT_EQ(cut.read_integer(), 5);
    EXPECT_EQ(cut.read_line(), "G4");
    for (int kind = 0; kind < 4; ++kind) {
        FieldReader empty("   \x1a 5 ");
        EXPECT_EQ(platform::fault_of([&] {
                      if (kind == 0) empty.read_integer();
                      if (kind == 1) empty.read_float();
                      if (kind == 2) empty.read_text();
                      if (kind == 3) empty.read_line();
                  }),
                  kind == 3 ? 0 : 62)  // a callsign line of blanks has begun
            << kind;
    }
    FieldReader nothing("");
    EXPECT_EQ(platform::fault_of([&] { nothing.read_line(); }), 62);
}

}  // namespace

}  // namespace qrb::store
