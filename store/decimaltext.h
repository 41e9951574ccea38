// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of the data file as text: a decimal with an optional sign,
// digits with an optional point (which may come first: .5, -.125) and an
// optional exponent with E or D. Read exactly, without the C library's
// locale, so a German or French locale cannot change what a file holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qrb::store {

struct DecimalText {
    bool negative = false;
    std::string digits;       // significant digits, no zeros at either end; empty for zero
    int64_t exponent = 0;     // the value is digits times ten to this power
};

// Nothing when the text is not such a number ("", "1E", "inf", "12abc").
std::optional<DecimalText> parse_decimal(std::string_view text);

// The nearest 32-bit float; nothing when the value lies beyond the largest
// float (a value too small for a float becomes a zero of its sign).
std::optional<float> nearest_float(const DecimalText& number);

// The value rounded to a whole number, halves to the even neighbour; nothing
// when the result lies outside lowest..highest.
std::optional<int64_t> rounded_whole(const DecimalText& number, int64_t lowest, int64_t highest);

}  // namespace qrb::store
