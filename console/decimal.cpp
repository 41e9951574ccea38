// SPDX-License-Identifier: GPL-3.0-or-later
// A float's digits come from its exact binary value: widening to double is
// exact, and the expansion of m * 2^k is finite. Reading them from a shortest
// or double-rounded print would move ties such as 51.0625.
#include "console/decimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qrb::console {

namespace {

void strip_trailing_zeros(Decimal& x) {
    while (!x.digits.empty() && x.digits.back() == '0') x.digits.pop_back();
}

}  // namespace

// 9.9999996 to seven digits becomes 10.
void round_to(Decimal& x, int count) {
    if (static_cast<int>(x.digits.size()) <= count) return;
    const bool up = x.digits[count] >= '5';
    x.digits.resize(count);
    if (up) {
        int i = count - 1;
        while (i >= 0 && x.digits[i] == '9') x.digits[i--] = '0';
        if (i >= 0) {
            ++x.digits[i];
        } else {
            x.digits.insert(x.digits.begin(), '1');
            ++x.before;
        }
    }
    strip_trailing_zeros(x);
}

namespace {

// 128-bit division is a library call, so the value is cut into pieces of
// nineteen digits and each piece is written with 64-bit arithmetic.
std::string to_decimal(unsigned __int128 v) {
    constexpr uint64_t piece = 10'000'000'000'000'000'000ULL;  // 10^19
    char pieces[40];  // at most two pieces below the 64-bit leading part
    char* const pieces_end = pieces + sizeof pieces;
    char* at = pieces_end;
    while (v > UINT64_MAX) {
        uint64_t low = static_cast<uint64_t>(v % piece);
        v /= piece;
        for (int i = 0; i < 19; ++i) {
            *--at = static_cast<char>('0' + low % 10);
            low /= 10;
        }
    }
    char lead[20];
    std::string out(lead, std::to_chars(lead, lead + sizeof lead, static_cast<uint64_t>(v)).ptr);
    out.append(at, pieces_end);
    return out;
}

// The exact decimal expansion of a finite, nonzero float magnitude. A float
// is m * 2^k with m below 2^24; for k >= -40 the digits of m * 2^k, or of
// m * 5^-k shifted by -k places, fit 128 bits. Smaller exponents (values
// near 1E-05 and below) go through the C library, which prints exact digits.
Decimal exact_digits(float magnitude) {
    const uint32_t bits = std::bit_cast<uint32_t>(magnitude);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    const uint32_t fraction = bits & 0x7FFFFF;
    const uint64_t m = biased == 0 ? fraction : (fraction | 0x800000);
    const int k = biased == 0 ? -149 : biased - 150;

    Decimal x;
    if (k >= 0) {
        x.digits = to_decimal(static_cast<unsigned __int128>(m) << k);
        x.before = static_cast<int>(x.digits.size());
    } else if (k >= -40) {
        unsigned __int128 v = m;
        for (int i = 0; i < -k; ++i) v *= 5;
        x.digits = to_decimal(v);
        x.before = static_cast<int>(x.digits.size()) + k;
    } else {
        // "d.ddd...e-XX": every digit the float has, then the exponent.
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(magnitude));
        const std::string_view text = buffer;
        const std::size_t e = text.find('e');
        x.digits.push_back(text[0]);
        x.digits.append(text.substr(2, e - 2));
        x.before = std::atoi(buffer + e + 1) + 1;
    }
    strip_trailing_zeros(x);
    return x;
}

}  // namespace

Decimal exact_decimal(float value) {
    Decimal x;
    if (value == 0.0f) return x;  // negative zero is zero
    x = exact_digits(std::fabs(value));
    x.negative = value < 0.0f;
    return x;
}

Decimal decimal_of(float value) {
    Decimal x = exact_decimal(value);
    round_to(x, 16);
    return x;
}

Decimal decimal_of(int value) {
    Decimal x;
    if (value == 0) return x;
    x.negative = value < 0;
    x.digits = std::to_string(std::llabs(static_cast<long long>(value)));
    x.before = static_cast<int>(x.digits.size());
    strip_trailing_zeros(x);
    return x;
}

}  // namespace qrb::console
