// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts. A value is first turned into its decimal digits (a float
// from its exact binary value, cut to 16 significant digits), and every
// later rounding works on those digits, halves away from zero. The same
// digits serve free format and templates, so a value reads the same on the
// screen, on paper and in the data file.
//
// Texts are built front to back by appending: a literal put before a
// temporary string ("." + s) makes g++ 12 at -O3 report an overlapping copy
// inside the string library that cannot happen (-Wrestrict).
#include "console/numbers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace qrb::console {

namespace {

// The digits before the point, with zeros below the last significant one
// (1200); nothing for a value below 1.
std::string integer_digits(const Decimal& x) {
    if (x.before <= 0 || x.zero()) return {};
    const int n = static_cast<int>(x.digits.size());
    std::string out = x.digits.substr(0, std::min(x.before, n));
    if (x.before > n) out.append(x.before - n, '0');
    return out;
}

// 1.234568E+07: the first digit, the rest after a point, the power of ten of
// the first digit as at least two digits.
std::string exponent_form(const Decimal& x) {
    std::string out(1, x.digits[0]);
    if (x.digits.size() > 1) out.append(1, '.').append(x.digits, 1);
    const int power = x.before - 1;
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
    return out + exponent;
}

// "NaN", "Inf" or "-Inf", for what has no digits; empty for finite values.
std::string non_finite(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0.0f ? "-Inf" : "Inf";
    return {};
}

std::string free_form(Decimal x) {
    std::string out = x.negative ? "-" : " ";
    if (x.zero()) return out + "0 ";
    round_to(x, 7);
    const int n = static_cast<int>(x.digits.size());
    const int last = x.before - n;  // power of ten of the last digit
    if (x.before <= 7 && last >= -7) {
        if (x.before > 0) {
            out += integer_digits(x);
            if (n > x.before) out.append(1, '.').append(x.digits, x.before);
        } else {
            out += ".";
            out.append(-x.before, '0');
            out += x.digits;
        }
    } else {
        out += exponent_form(x);
    }
    return out + " ";
}

// A template read once for each number: the counts of its places.
struct Template {
    int places = 0;    // P: "#" before the point, one more with "+"
    int decimals = 0;  // D: "#" after the point
    bool plus = false;
    bool point = false;

    explicit Template(std::string_view pattern) {
        // One pass without a branch on the characters: "#" counts as a
        // place until the point and as a decimal after it. The counts are
        // kept in locals, which the pattern's bytes cannot alias.
        bool seen_point = false;
        int hashes = 0;
        int after_point = 0;
        for (const char c : pattern) {
            seen_point = seen_point || c == '.';
            const int hash = c == '#' ? 1 : 0;
            hashes += hash;
            after_point += seen_point ? hash : 0;
        }
        plus = !pattern.empty() && pattern.front() == '+';
        point = seen_point;
        places = hashes - after_point + (plus ? 1 : 0);
        decimals = after_point;
    }
};

std::string templated(const Template& t, const Decimal& value) {
    Decimal x = value;
    const int significant = x.before + t.decimals;
    if (!x.zero()) {
        if (significant >= 1) {
            round_to(x, significant);
        } else if (significant == 0 && x.digits[0] >= '5') {
            x.digits = "1";  // one unit in the last decimal place
            x.before = 1 - t.decimals;
        } else {
            x.digits.clear();  // shows as zero, keeping a "-"
            x.before = 0;
        }
    }

    const std::string sign = x.negative ? "-" : (t.plus ? "+" : "");
    const int whole = x.zero() ? 0 : std::max(x.before, 0);
    const int used = whole + static_cast<int>(sign.size());

    std::string out;
    if (used <= t.places) {
        int padding = t.places - used;
        std::string front = integer_digits(x);
        if (whole == 0 && padding >= 1) {
            front = '0';
            --padding;
        }
        out.append(padding, ' ');
        out += sign + front;
    } else if (used - t.places <= 4) {
        out = "%" + sign + integer_digits(x);
    } else {
        // Far too wide for any template: the marker and the exponent form.
        Decimal seven = value;
        round_to(seven, 7);
        return "%" + sign + exponent_form(seven);
    }

    if (t.point) {
        out += ".";
        const int n = static_cast<int>(x.digits.size());
        for (int place = 0; place < t.decimals; ++place) {
            const int at = x.before + place;
            out += at >= 0 && at < n ? x.digits[at] : '0';
        }
    }
    return out;
}

// The magnitude of an int, for INT_MIN too.
unsigned magnitude_of(int value) {
    return value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
}

// The count of decimal digits of a whole number, 1 for zero.
int digit_count(uint64_t value) {
    int count = 1;
    for (; value >= 10; value /= 10) ++count;
    return count;
}

// Writes the digits of a whole number ("0" for zero) to end just before
// end; returns where they start.
char* put_digits(char* end, uint64_t value) {
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

// An integer that fits a template without a point, as nearly every one on
// the screen does: its digits right-aligned behind the sign, no rounding to
// do (a zero is the digit "0"). False when it does not fit; the general way
// then writes the marker. The text is made in place, right to left over
// the padding.
bool fitted_integer(const Template& t, int value, std::string& out) {
    const unsigned magnitude = magnitude_of(value);
    const char sign = value < 0 ? '-' : (t.plus ? '+' : '\0');
    if (digit_count(magnitude) + (sign == '\0' ? 0 : 1) > t.places) return false;
    out.assign(static_cast<std::size_t>(t.places), ' ');
    char* const start = put_digits(out.data() + out.size(), magnitude);
    if (sign != '\0') start[-1] = sign;
    return true;
}

// 10^0 to 10^24, wider than 64 bits from 10^20 on.
constexpr struct WideTens {
    unsigned __int128 at[25]{};
    constexpr WideTens() {
        at[0] = 1;
        for (int i = 1; i < 25; ++i) at[i] = at[i - 1] * 10;
    }
} wide_tens;

constexpr uint64_t tens[] = {1,
                             10,
                             100,
                             1000,
                             10000,
                             100000,
                             1000000,
                             10000000,
                             100000000,
                             1000000000,
                             10000000000,
                             100000000000,
                             1000000000000,
                             10000000000000,
                             100000000000000,
                             1000000000000000,
                             10000000000000000,
                             100000000000000000};

// A float between 2^-20 and 2^20 with decimals in its template, as the
// coordinates are shown: the same two roundings as the general way (to
// sixteen digits on the seventeenth, then to the decimals on the first
// dropped digit), done on the float's exact value as whole numbers
// instead of on strings of digits. False when the text would not fit the
// template; the general way then writes the marker.
bool fitted_fraction(const Template& t, float value, std::string& out) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    if (biased < 127 - 20 || biased >= 127 + 20 || t.decimals > 8) return false;
    const unsigned __int128 mantissa = (bits & 0x7FFFFF) | 0x800000;
    const int shift = 150 - biased;  // the value is mantissa / 2^shift, shift 4 to 43

    // The first seventeen digits as a whole number: the value times
    // 10^(17 - before), where before is the count of digits before the
    // point. The binary exponent gives it or one less, never more.
    int before = (((biased - 127) * 78913) >> 18) + 1;
    auto seventeen = [&] { return static_cast<uint64_t>((mantissa * wide_tens.at[17 - before]) >> shift); };
    uint64_t digits = seventeen();
    if (digits >= tens[17]) {
        ++before;
        digits = seventeen();
    }
    // Over every float of this range neither the rounding on the
    // seventeenth digit nor its carry changes a text; both are kept so that
    // the steps stay those of the general way.
    uint64_t sixteen = digits / 10 + static_cast<uint64_t>(digits % 10 >= 5);
    if (sixteen == tens[16]) {
        sixteen = tens[15];
        ++before;
    }

    // Kept digits: before + decimals; the value is then kept / 10^decimals.
    const int kept = before + t.decimals;
    if (kept >= 16) return false;
    uint64_t scaled = 0;
    if (kept >= 1) {
        // The kept digits and the first dropped one, from one division.
        const uint64_t with_dropped = sixteen / tens[15 - kept];
        scaled = with_dropped / 10 + static_cast<uint64_t>(with_dropped % 10 >= 5);
    } else if (kept == 0) {
        scaled = static_cast<uint64_t>(sixteen / tens[15] >= 5);
    }

    // The decimals are the last digits of scaled: taken off by tens, which
    // the compiler turns into multiplications.
    uint64_t integer = scaled;
    for (int place = 0; place < t.decimals; ++place) integer /= 10;
    const bool negative = (bits >> 31) != 0;  // a value rounded to zero keeps its "-"
    const char sign = negative ? '-' : (t.plus ? '+' : '\0');
    // Below 1 the whole part is "0", which takes a padding place.
    if (digit_count(integer) + (sign == '\0' ? 0 : 1) > t.places) return false;
    out.assign(static_cast<std::size_t>(t.places) + 1 + static_cast<std::size_t>(t.decimals), ' ');
    char* at = out.data() + out.size();
    uint64_t fraction = scaled - integer * tens[t.decimals];
    for (int place = 0; place < t.decimals; ++place) {
        *--at = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    *--at = '.';
    at = put_digits(at, integer);
    if (sign != '\0') at[-1] = sign;
    return true;
}

}  // namespace

std::string freenumber(int value) {
    // The sign's place, the digits, and a blank after them.
    const unsigned magnitude = magnitude_of(value);
    std::string out(static_cast<std::size_t>(digit_count(magnitude)) + 2, ' ');
    if (value < 0) out.front() = '-';
    put_digits(out.data() + out.size() - 1, magnitude);
    return out;
}

std::string freenumber(float value) {
    if (const std::string odd = non_finite(value); !odd.empty()) return (odd[0] == '-' ? "" : " ") + odd + " ";
    return free_form(decimal_of(value));
}

std::string templatenumber(std::string_view pattern, int value) {
    const Template t(pattern);
    std::string out;
    if (t.point || !fitted_integer(t, value, out)) out = templated(t, decimal_of(value));
    return out;
}

std::string templatenumber(std::string_view pattern, float value) {
    // A whole float in the int range has the digits of that int, exactly:
    // points and totals take the integer's shortcut.
    if (std::fabs(value) < 0x1p31f) {
        const int whole = static_cast<int>(value);
        if (static_cast<float>(whole) == value) return templatenumber(pattern, whole);
    }
    if (!std::isfinite(value)) return std::string(1, '%').append(non_finite(value));
    const Template t(pattern);
    std::string out;
    if (!t.point || t.decimals < 1 || !fitted_fraction(t, value, out)) out = templated(t, decimal_of(value));
    return out;
}

std::string template_digits(std::string_view pattern, const Decimal& value) {
    return templated(Template(pattern), value);
}

}  // namespace qrb::console
