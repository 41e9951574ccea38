// SPDX-License-Identifier: GPL-3.0-or-later
// The values the calculator prints (coordinates, distances, bearings,
// points) lie between 1E-04 and 1E+09, where "%.9g" is always fixed-point.
// There the nine digits come from exact integer arithmetic on the float's
// bits, rounded half to even like the C library, and are put in place with
// fixed-size copies instead of loops over the digits; everything else goes
// to std::to_chars, which is as exact but several times slower.
#include "text/ninedigits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "text/whole.h"

namespace qrb::text {

namespace {

constexpr uint64_t powers_of_ten[] = {1,           10,           100,           1000,           10000,
                                    100000,      1000000,      10000000,      100000000,      1000000000,
                                    10000000000, 100000000000, 1000000000000, 10000000000000};

constexpr double exact_tens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// Below the float nearest 1E-04 (9.99999975E-05) the form is always the
// exponent form; between the two the power of ten decides.
constexpr uint32_t lowest_fast_bits = std::bit_cast<uint32_t>(1e-4f);
constexpr uint32_t end_fast_bits = std::bit_cast<uint32_t>(1e9f);
constexpr uint32_t one_bits = std::bit_cast<uint32_t>(1.0f);
constexpr uint32_t common_bits = std::bit_cast<uint32_t>(0x1p23f) - one_bits;

// For each binary exponent e of a float in [2^e, 2^(e+1)): the power of
// ten of its first digit, which is floor(e log10 2) for mantissas below
// `next` and one more from there (next is above every mantissa when no
// power of ten lies in the binade).
struct Binade {
    int power = 0;
    uint32_t next = 0;
    // 10^(8 - power) below next and 10^(7 - power) from there, where both
    // are whole numbers: the factors that bring the float to nine digits.
    uint64_t below = 0;
    uint64_t from = 0;
};

constexpr int lowest_exponent = -14;  // 2^-14 < 1E-04
constexpr int highest_exponent = 29;  // 2^30 > 1E+09

// floor(e log10 2) as (e * 78913) >> 18, Ryu's log10Pow2 (Ulf Adams, "Ryu:
// fast float-to-string conversion", PLDI 2018), valid there for
// 0 <= e <= 1650. Here e is also negative, where the shift floors as well;
// every e of the binades is checked below: 10^k <= 2^e < 10^(k+1).
constexpr int floor_log10_pow2(int exponent) { return (exponent * 78913) >> 18; }

constexpr bool floor_log10_pow2_holds(int exponent) {
    const int k = floor_log10_pow2(exponent);
    const unsigned __int128 two = static_cast<unsigned __int128>(1) << (exponent < 0 ? -exponent : exponent);
    auto ten = [](int n) {
        unsigned __int128 out = 1;
        for (int i = 0; i < n; ++i) out *= 10;
        return out;
    };
    if (exponent >= 0) return k >= 0 && ten(k) <= two && two < ten(k + 1);
    // 10^k <= 2^e < 10^(k+1) with k < 0, multiplied through by 2^-e 10^-k.
    return k < 0 && two <= ten(-k) && ten(-k - 1) < two;
}

constexpr bool every_binade_has_its_power() {
    for (int e = lowest_exponent; e <= highest_exponent; ++e) {
        if (!floor_log10_pow2_holds(e)) return false;
    }
    return true;
}
static_assert(every_binade_has_its_power());

constexpr Binade binade(int exponent) {
    Binade out;
    out.power = floor_log10_pow2(exponent);
    // The smallest mantissa m (2^23 to 2^24 - 1) with m 2^(e - 23) >= 10^(power + 1).
    const int q = out.power + 1;
    const int twos = 23 - exponent;
    unsigned __int128 need = 0;
    if (q >= 0 && twos >= 0) {
        need = static_cast<unsigned __int128>(powers_of_ten[q]) << twos;
    } else if (q >= 0) {
        need = (powers_of_ten[q] + (1ull << -twos) - 1) >> -twos;
    } else {
        const unsigned __int128 top = static_cast<unsigned __int128>(1) << twos;
        need = (top + powers_of_ten[-q] - 1) / powers_of_ten[-q];
    }
    out.next = need > (1u << 24) ? (1u << 24) : static_cast<uint32_t>(need);
    if (out.power >= 0 && out.power < 8) {
        out.below = powers_of_ten[8 - out.power];
        out.from = powers_of_ten[7 - out.power];
    }
    return out;
}

constexpr struct Binades {
    Binade at[highest_exponent - lowest_exponent + 1];
    constexpr Binades() {
        for (int e = lowest_exponent; e <= highest_exponent; ++e) at[e - lowest_exponent] = binade(e);
    }
} binades;

char* slow_path(char* out, float value) {
    return std::to_chars(out, out + 32, static_cast<double>(value), std::chars_format::general, 9).ptr;
}

// The float's magnitude m * 2^shift times 10^(8 - power): its whole part,
// and whether the dropped fraction is above, at or below one half.
struct Scaled {
    uint64_t whole = 0;
    int half = 0;  // -1 below one half, 0 exactly one half, 1 above
};

Scaled scale(uint64_t mantissa, int shift, int power) {
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * powers_of_ten[8 - power];
    if (shift >= 0) return {static_cast<uint64_t>(product << shift), -1};
    const unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << -shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (-shift - 1);
    return {static_cast<uint64_t>(product >> -shift), rest > half ? 1 : (rest == half ? 0 : -1)};
}

// A number below 10^9 as its first digit and the other eight as characters
// in a word, the second digit in the lowest byte, from one fixed-point
// fraction (digit_text::fixed_point_digits_exact). One multiplication per
// two digits keeps the chain of dependent steps short.
struct NineDigits {
    char first;
    uint64_t rest;
};

constexpr uint64_t nine_digit_scale = 1441151881;  // 2^57 / 10^8, rounded up
static_assert(digit_text::fixed_point_digits_exact(nine_digit_scale, 57, 8, 1000000000));

[[gnu::always_inline]] inline NineDigits nine_digits_of(uint32_t number) {
    using digit_text::pair_texts;
    constexpr uint64_t fraction = (uint64_t{1} << 57) - 1;
    uint64_t y = number * nine_digit_scale;
    const auto first = static_cast<char>('0' + (y >> 57));
    y = (y & fraction) * 100;
    const uint64_t one = pair_texts.at[y >> 57];
    y = (y & fraction) * 100;
    const uint64_t two = pair_texts.at[y >> 57];
    y = (y & fraction) * 100;
    const uint64_t three = pair_texts.at[y >> 57];
    y = (y & fraction) * 100;
    const uint64_t four = pair_texts.at[y >> 57];
    return {first, one | (two << 16) | (three << 32) | (four << 48)};
}

// How many of the last characters of the word are '0'.
int trailing_zeros(uint64_t word) {
    const uint64_t not_zero = word ^ 0x3030303030303030ull;
    return not_zero == 0 ? 8 : std::countl_zero(not_zero) / 8;
}

// The digits as text: the first digit, then the other eight with the
// point among them, the zeros at the end dropped.
[[gnu::always_inline]] inline char* place_digits(char* out, uint32_t digits, int power, bool negative) {
    const auto [first, rest] = nine_digits_of(digits);
    const int zeros = trailing_zeros(rest);

    *out = '-';
    out += static_cast<int>(negative);
    if (power >= 0) {
        // All nine digits, then over them the point and the digits behind
        // it: only stores, no load of what was just stored. A point with
        // nothing behind it is dropped with the zeros.
        *out = first;
        std::memcpy(out + 1, &rest, 8);
        const uint64_t behind = power < 8 ? rest >> (8 * power) : 0;
        out[power + 1] = '.';
        std::memcpy(out + power + 2, &behind, 8);
        const int fraction = 8 - power - std::min(zeros, 8 - power);
        return out + power + 1 + (fraction > 0 ? fraction + 1 : 0);
    }
    // "0." and the zeros before the first digit, then all the digits.
    std::memcpy(out, "0.0000", 6);  // NOLINT(bugprone-not-null-terminated-result): text in a buffer, no C string
    out += 1 - power;
    *out = first;
    std::memcpy(out + 1, &rest, 8);
    return out + 9 - zeros;
}

// Any float outside the common range.
[[gnu::noinline]] char* any_nine_digits(char* out, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t magnitude = bits & 0x7FFFFFFF;
    if (magnitude < lowest_fast_bits || magnitude >= end_fast_bits) return slow_path(out, value);
    const uint64_t mantissa = (magnitude & 0x7FFFFF) | 0x800000;
    const int exponent = static_cast<int>(magnitude >> 23) - 127;  // the value lies in [2^e, 2^(e+1))
    const int shift = exponent - 23;

    const Binade& place = binades.at[exponent - lowest_exponent];
    int power = place.power + static_cast<int>(mantissa >= place.next);
    uint64_t digits = 0;
    if (power >= 0) {
        // The float times 10^(8 - power) is below 2^51 and so exact in a
        // double; rounding it to a whole number rounds half to even.
        digits = static_cast<uint64_t>(nearest_whole(static_cast<double>(std::bit_cast<float>(magnitude)) *
                                                    exact_tens[8 - power]));
    } else {
        const Scaled x = scale(mantissa, shift, power);
        digits = x.whole + static_cast<uint64_t>(x.half > 0 || (x.half == 0 && (x.whole & 1) != 0));
    }
    // No float of the fast range lies within half a unit of the ninth digit
    // below a power of ten, so rounding never carries into a tenth digit.
    if (power < -4 || power > 8) return slow_path(out, value);  // exponent form

    return place_digits(out, static_cast<uint32_t>(digits), power, (bits >> 31) != 0);
}

}  // namespace

// The common range, from 1 up to 2^23: whole digits and a fraction, such as
// every distance and bearing. There the float times 10^(8 - power) is its
// mantissa times that power times 2^(e - 23) with e from 0 to 22, so an
// integer product shifted right, with half to even, gives the digits.
char* write_nine_digits(char* out, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t magnitude = bits & 0x7FFFFFFF;
    if (magnitude - one_bits >= common_bits) return any_nine_digits(out, value);
    const uint64_t mantissa = (magnitude & 0x7FFFFF) | 0x800000;
    const int exponent = static_cast<int>(magnitude >> 23) - 127;
    const Binade& place = binades.at[exponent - lowest_exponent];
    const bool up = mantissa >= place.next;
    const int power = place.power + static_cast<int>(up);
    if (power < 0 || power > 6) __builtin_unreachable();  // 10^0 <= value < 2^23 < 10^7
    const uint64_t product = mantissa * (up ? place.from : place.below);
    const int shift = 23 - exponent;
    const uint64_t below = (uint64_t{1} << (shift - 1)) - 1 + ((product >> shift) & 1);
    return place_digits(out, static_cast<uint32_t>((product + below) >> shift), power, (bits >> 31) != 0);
}

char* digit_text::write_any_whole(char* out, int value) { return std::to_chars(out, out + 16, value).ptr; }

}  // namespace qrb::text
