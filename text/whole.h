// SPDX-License-Identifier: GPL-3.0-or-later
// Whole numbers: the nearest one to a double, and one read from a text.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace qrb::text {

// The whole number nearest to x, halves to the even neighbour: what
// nearbyint gives in the default rounding mode, without its library call.
// Adding 2^52 leaves no bits below the unit, so the addition itself rounds.
inline double nearest_whole(double x) {
    constexpr double unit_bits = 0x1p52;
    if (!(std::fabs(x) < unit_bits)) return x;  // whole already, or not a number
    const double whole = x >= 0.0 ? (x + unit_bits) - unit_bits : (x - unit_bits) + unit_bits;
    return std::copysign(whole, x);
}

// A whole number from low to high, written in full (no sign, blanks or
// trailing letters), or nothing.
std::optional<int> whole_number(std::string_view text, int low, int high);

// A count and its noun, singular for one: "1 QSO", "2 QSOs", "0 QSOs".
// The plural adds an s, which every noun counted in the program takes.
std::string counted(long count, std::string_view noun);

}  // namespace qrb::text
