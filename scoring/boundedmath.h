// SPDX-License-Identifier: GPL-3.0-or-later
// Sine, cosine and arcsine in straight-line code with no jump, no call and
// no division, so that a loop over many values runs several of them at
// once. They are not the C library's functions and may differ from them in
// the last bits: a caller uses one only where it has shown that every value
// within `error_bound` of the result leads to the same stored float, and
// takes the library's function otherwise.
//
// The bound: each function here is within 5E-16 of the true value over its
// range (series cut where the rest is below 3E-17, and a handful of
// roundings of values below 2), and the library's sine, cosine and
// arctangent are within one unit in the last place of theirs (2.2E-16 for
// values below 1, 4.4E-16 below 2). 2^-44 (5.7E-14) leaves over fifty
// times the sum. What can be computed of this is checked where it is
// stated; the distance of each function from the library's over its range
// is measured by the tests.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace qrb::scoring::bounded_math {

inline constexpr double error_bound = 0x1p-44;
// Sine and cosine hold their bound for x in [0, trig_most]: the series are
// then taken at most 1.59 from 0.
inline constexpr float trig_most = 3.16f;

namespace detail {

inline constexpr double own_error = 5e-16;      // of each function here
inline constexpr double library_error = 4.4e-16;  // of the library's, below 2
static_assert(error_bound >= 50 * (own_error + library_error));

// pi/2 in two parts: the first has 31 significant bits, its last one
// 2^-30, so that the first part minus a float x of the range, a difference
// below 2, is exact for every x from 2^-29 up (x's last bit is then no
// finer than 2^-52); the second part is then added with one rounding.
inline constexpr double half_pi_high = 0x1.921fb544p0;
inline constexpr double half_pi_low = 0x1.0b4611a626331p-34;
inline constexpr double half_pi = 0x1.921fb54442d18p0;

constexpr int significant_bits(double x) {
    const auto mantissa = std::bit_cast<uint64_t>(x) & ((uint64_t{1} << 52) - 1);
    return mantissa == 0 ? 1 : 53 - std::countr_zero(mantissa);
}
static_assert(significant_bits(half_pi_high) == 31);
static_assert(half_pi_high + half_pi_low == half_pi);

// The series below are taken where |r| <= 1.59: r = pi/2 - x or x - pi/2
// for x in [0, trig_most].
inline constexpr double series_most = 1.59;
static_assert(half_pi <= series_most && static_cast<double>(trig_most) - half_pi <= series_most);

// r^n / n!, the first term a series of alternating, shrinking terms leaves
// out, and so a bound on the rest.
constexpr double first_term_left_out(double r, int n) {
    double term = 1.0;
    for (int k = 1; k <= n; ++k) term = term * r / k;
    return term;
}

// c[i] + z (c[i + 1] + z (c[i + 2] + ...)), in that order, written out
// whole by the compiler, so that a loop over many values has no loop
// inside it.
template <std::size_t i = 0, std::size_t n>
[[gnu::always_inline]] inline double polynomial(double z, const double (&c)[n]) {
    if constexpr (i + 1 == n) {
        return c[i];
    } else {
        return c[i] + z * polynomial<i + 1>(z, c);
    }
}

// Taylor series about 0 for |r| <= 1.59. The terms alternate and shrink,
// so the rest is below the first term left out: 1.7E-18 for the sine
// (r^23/23!), 1.1E-19 for the cosine (r^24/24!).
inline constexpr double sine_terms[] = {
    1.0 / 6.0,  -1.0 / 120.0, 1.0 / 5040.0, -1.0 / 362880.0, 1.0 / 39916800.0, -1.0 / 6227020800.0,
    1.0 / 1307674368000.0, -1.0 / 355687428096000.0, 1.0 / 121645100408832000.0,
    -1.0 / 51090942171709440000.0,  // 1/3!, -1/5!, ... -1/21!
};
inline constexpr double cosine_terms[] = {
    1.0 / 2.0, -1.0 / 24.0, 1.0 / 720.0, -1.0 / 40320.0, 1.0 / 3628800.0, -1.0 / 479001600.0,
    1.0 / 87178291200.0, -1.0 / 20922789888000.0, 1.0 / 6402373705728000.0, -1.0 / 2432902008176640000.0,
    1.0 / 1124000727777607680000.0,  // 1/2!, -1/4!, ... 1/22!
};

static_assert(std::size(sine_terms) == 10 && first_term_left_out(series_most, 23) < 1.7e-18);
static_assert(std::size(cosine_terms) == 11 && first_term_left_out(series_most, 24) < 1.1e-19);

inline double sine_series(double r) {
    const double z = r * r;
    return r - r * (z * polynomial(z, sine_terms));
}

inline double cosine_series(double r) {
    const double z = r * r;
    return 1.0 - z * polynomial(z, cosine_terms);
}

// Chebyshev fit of (asin(s)/s - 1)/s^2 as a polynomial in s^2 for
// 0 <= s <= 1/2; its error there is below 2.4E-16, which the factor s^3
// (at most 1/8) shrinks.
inline constexpr double arcsine_terms[] = {
    0.1666666666666665,   0.0750000000002079,   0.044642857103377696, 0.03038194737020906,
    0.022372047524402985, 0.017355262105297833, 0.013929626191818987, 0.011875706674578072,
    0.007801869497108294, 0.016038914937744318, -0.010755083992272393, 0.0281738290384165,
};

inline double arcsine_series(double s) {
    const double z = s * s;
    return s + s * (z * polynomial(z, arcsine_terms));
}

}  // namespace detail

// For 0 <= x <= trig_most: cos(x) = sin(pi/2 - x), sin(x) = cos(x - pi/2).
inline double cosine(double x) { return detail::sine_series((detail::half_pi_high - x) + detail::half_pi_low); }
inline double sine(double x) { return detail::cosine_series((x - detail::half_pi_high) - detail::half_pi_low); }

// For |x| <= 1. Beyond 1/2, asin(a) = pi/2 - 2 asin(sqrt((1 - a)/2)), where
// 1 - a and the halving are exact. Both sides are always worked out, so
// that choosing one needs no jump.
inline double arcsine(double x) {
    using namespace detail;
    const double a = std::fabs(x);
    const double near = arcsine_series(a);
    const double far = half_pi - 2.0 * arcsine_series(std::sqrt((1.0 - a) * 0.5));
    return std::copysign(a > 0.5 ? far : near, x);
}

}  // namespace qrb::scoring::bounded_math
