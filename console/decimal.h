// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal digits of a number, the first stage of every number text.
#pragma once

#include <string>

namespace qrb::console {

// A value as significant digits and the place of the decimal point.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int before = 0;      // digits before the point: 2 for 51.06, -2 for 0.005

    bool zero() const { return digits.empty(); }
};

// Keeps `count` (at least 1) significant digits, looking only at the first
// dropped digit: 5 or more rounds the kept digits up, with carry, so halves
// go away from zero. Trailing zeros are removed afterwards.
void round_to(Decimal& x, int count);

// The exact decimal expansion of a finite float (its sign included).
Decimal exact_decimal(float value);

// The digits number texts start from: a float's exact value cut to 16
// significant digits, half up on the seventeenth; an integer's own digits.
// Negative zero is zero. Only finite floats have digits.
Decimal decimal_of(float value);
Decimal decimal_of(int value);

}  // namespace qrb::console
