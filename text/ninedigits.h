// SPDX-License-Identifier: GPL-3.0-or-later
// A float as printf's "%.9g" writes it (nine significant digits, enough to
// name every 32-bit value), for the tab-separated output of the qrb command,
// and the whole numbers beside it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace qrb::text {

// Writes the text into out, which must hold 32 characters, and returns the
// end of the text. No terminating zero is written.
char* write_nine_digits(char* out, float value);

namespace digit_text {

// The two characters of each number below 100, the tens in the low byte.
inline constexpr struct PairTexts {
    uint16_t at[100] = {};
    constexpr PairTexts() {
        for (int i = 0; i < 100; ++i) at[i] = static_cast<uint16_t>(('0' + i / 10) | (('0' + i % 10) << 8));
    }
} pair_texts;

// Digits from one fixed-point fraction, the method of James Anhalt's
// integer formatting: a number n times scale = 2^bits / 10^power, rounded
// up, holds n / 10^power above bit `bits` and the rest of n as a binary
// fraction below it; each multiplication of the fraction by 100 brings the
// next two digits above the bit. With e = scale 10^power - 2^bits, what
// the rounding up adds, the fraction after the last two digits is n e,
// and every digit is exact when that stays below 2^bits for each n below
// `end` (and no product overflows 64 bits).
constexpr bool fixed_point_digits_exact(uint64_t scale, int bits, int power, uint64_t end) {
    unsigned __int128 ten = 1;
    for (int i = 0; i < power; ++i) ten *= 10;
    const unsigned __int128 one = static_cast<unsigned __int128>(1) << bits;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(scale) * ten;
    if (scaled < one || scaled - one >= ten) return false;  // not 2^bits / 10^power rounded up
    const unsigned __int128 most = (static_cast<unsigned __int128>(1) << 64) - 1;
    return (end - 1) * (scaled - one) < one && (end - 1) * static_cast<unsigned __int128>(scale) <= most &&
           one * 100 <= most && (end - 1) / ten < 10;
}

// A number below 10^5, the shown km, bearings and points, as five digits:
// the first in the lowest byte.
inline constexpr uint64_t whole_scale = 429497;  // 2^32 / 10^4, rounded up
static_assert(fixed_point_digits_exact(whole_scale, 32, 4, 100000));

char* write_any_whole(char* out, int value);

}  // namespace digit_text

// An int's decimal text, as std::to_chars writes it; out must hold 16
// characters. Returns the end of the text. Below 10^5 the five digits
// come from one fixed-point fraction, then the leading zeros are shifted
// out, with no branch on the number of digits.
inline char* write_whole(char* out, int value) {
    using namespace digit_text;
    if (value < 0 || value >= 100000) [[unlikely]] return write_any_whole(out, value);
    const auto number = static_cast<uint32_t>(value);
    constexpr uint64_t fraction = 0xFFFFFFFF;
    uint64_t y = number * whole_scale;
    const uint64_t first = '0' + (y >> 32);
    y = (y & fraction) * 100;
    const uint64_t two = pair_texts.at[y >> 32];
    y = (y & fraction) * 100;
    const uint64_t three = pair_texts.at[y >> 32];
    const uint64_t text = first | (two << 8) | (three << 24);
    // The leading zeros are the lowest bytes that are '0', at most four.
    const int zeros = std::countr_zero((text ^ 0x3030303030ull) | (uint64_t{1} << 32)) / 8;
    const uint64_t shown = text >> (8 * zeros);
    std::memcpy(out, &shown, 8);
    return out + 5 - zeros;
}

}  // namespace qrb::text
