// Number texts. A value is first turned into its decimal digits (a float
// from its exact binary value, cut to 16 significant digits), and every
// later rounding works on those digits, halves away from zero. The same
// digits serve free format and templates, so a value reads the same on the
// screen, on paper and in the data file.
#include "console/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// The digits before the point, with zeros below the last significant one
// (1200); nothing for a value below 1.
std::string integerdigits(const Decimal& x) {
    if (x.before <= 0 || x.zero()) return {};
    const int n = static_cast<int>(x.digits.size());
    std::string out = x.digits.substr(0, std::min(x.before, n));
    if (x.before > n) out.append(x.before - n, '0');
    return out;
}

// 1.234568E+07: the first digit, the rest after a point, the power of ten of
// the first digit as at least two digits.
std::string exponentform(const Decimal& x) {
    std::string out(1, x.digits[0]);
    if (x.digits.size() > 1) out += "." + x.digits.substr(1);
    const int power = x.before - 1;
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
    return out + exponent;
}

// "NaN", "Inf" or "-Inf", for what has no digits; empty for finite values.
std::string nonfinite(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0.0f ? "-Inf" : "Inf";
    return {};
}

std::string freeform(Decimal x) {
    std::string out = x.negative ? "-" : " ";
    if (x.zero()) return out + "0 ";
    roundto(x, 7);
    const int n = static_cast<int>(x.digits.size());
    const int last = x.before - n;  // power of ten of the last digit
    if (x.before <= 7 && last >= -7) {
        if (x.before > 0) {
            out += integerdigits(x);
            if (n > x.before) out += "." + x.digits.substr(x.before);
        } else {
            out += ".";
            out.append(-x.before, '0');
            out += x.digits;
        }
    } else {
        out += exponentform(x);
    }
    return out + " ";
}

struct Template {
    int places = 0;    // P: "#" before the point, one more with "+"
    int decimals = 0;  // D: "#" after the point
    bool plus = false;
    bool point = false;
};

Template parse(std::string_view pattern) {
    Template t;
    t.plus = !pattern.empty() && pattern.front() == '+';
    if (t.plus) ++t.places;
    for (char c : pattern) {
        if (c == '.') t.point = true;
        if (c != '#') continue;
        if (t.point) {
            ++t.decimals;
        } else {
            ++t.places;
        }
    }
    return t;
}

std::string templated(const Template& t, const Decimal& value) {
    Decimal x = value;
    const int significant = x.before + t.decimals;
    if (!x.zero()) {
        if (significant >= 1) {
            roundto(x, significant);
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
        std::string front = integerdigits(x);
        if (whole == 0 && padding >= 1) {
            front = "0";
            --padding;
        }
        out.append(padding, ' ');
        out += sign + front;
    } else if (used - t.places <= 4) {
        out = "%" + sign + integerdigits(x);
    } else {
        // Far too wide for any template: the marker and the exponent form.
        Decimal seven = value;
        roundto(seven, 7);
        return "%" + sign + exponentform(seven);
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

// The digits of an integer's magnitude, "0" for zero.
struct IntegerText {
    char digits[10];
    int length;
};

IntegerText integertext(int value) {
    IntegerText text{};
    const unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    text.length = static_cast<int>(std::to_chars(text.digits, text.digits + sizeof text.digits, magnitude).ptr - text.digits);
    return text;
}

// An integer that fits a template without a point, as nearly every one on
// the screen does: its digits right-aligned behind the sign, no rounding to
// do. Nothing when it does not fit; the general way then writes the marker.
std::optional<std::string> fittedinteger(const Template& t, int value) {
    const IntegerText text = integertext(value);
    const char sign = value < 0 ? '-' : (t.plus ? '+' : '\0');
    const int signlength = sign == '\0' ? 0 : 1;
    // A zero has no whole digits of its own; the "0" takes a padding place.
    const int whole = value == 0 ? 0 : text.length;
    const int padding = t.places - whole - signlength - (value == 0 ? 1 : 0);
    if (padding < 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(padding), ' ');
    if (signlength == 1) out += sign;
    out.append(text.digits, static_cast<std::size_t>(text.length));
    return out;
}

}  // namespace

std::string freenumber(int value) {
    const IntegerText text = integertext(value);
    std::string out(1, value < 0 ? '-' : ' ');
    out.append(text.digits, static_cast<std::size_t>(text.length));
    return out += ' ';
}

std::string freenumber(float value) {
    if (const std::string odd = nonfinite(value); !odd.empty()) return (odd[0] == '-' ? "" : " ") + odd + " ";
    return freeform(decimalof(value));
}

std::string templatenumber(std::string_view pattern, int value) {
    const Template t = parse(pattern);
    if (!t.point)
        if (std::optional<std::string> fitted = fittedinteger(t, value)) return *std::move(fitted);
    return templated(t, decimalof(value));
}

std::string templatenumber(std::string_view pattern, float value) {
    // A whole float in the int range has the digits of that int, exactly:
    // points and totals take the integer's shortcut.
    if (std::fabs(value) < 0x1p31f && value == std::trunc(value)) return templatenumber(pattern, static_cast<int>(value));
    if (const std::string odd = nonfinite(value); !odd.empty()) return "%" + odd;
    return templated(parse(pattern), decimalof(value));
}

std::string templatedigits(std::string_view pattern, const Decimal& value) { return templated(parse(pattern), value); }
