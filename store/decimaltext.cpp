// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/decimaltext.h"

#include <algorithm>
#include <charconv>

#include "text/ascii.h"

namespace qrb::store {

namespace {

// An exponent beyond this is far outside every field's range either way.
constexpr int64_t exponent_cap = 1'000'000'000;

// The digits of text from i on; i moves past them.
std::string_view digits_from(std::string_view text, size_t& i) {
    const size_t start = i;
    while (i < text.size() && text::is_digit(text[i])) ++i;
    return text.substr(start, i - start);
}

bool sign_from(std::string_view text, size_t& i) {
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return text[i++] == '-';
    return false;
}

}  // namespace

std::optional<DecimalText> parse_decimal(std::string_view text) {
    DecimalText number;
    size_t i = 0;
    number.negative = sign_from(text, i);
    const std::string_view int_part = digits_from(text, i);
    std::string_view frac_part;
    if (i < text.size() && text[i] == '.') frac_part = digits_from(text, ++i);
    if (int_part.empty() && frac_part.empty()) return std::nullopt;
    int64_t exponent = 0;
    if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
        const bool negative_exp = sign_from(text, ++i);
        const std::string_view exp_digits = digits_from(text, i);
        if (exp_digits.empty()) return std::nullopt;
        for (const char c : exp_digits) exponent = std::min(exponent_cap, exponent * 10 + (c - '0'));
        if (negative_exp) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    std::string digits = std::string(int_part) + std::string(frac_part);
    exponent -= static_cast<int64_t>(frac_part.size());
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return number;  // zero
    const size_t last = digits.find_last_not_of('0');
    exponent += static_cast<int64_t>(digits.size() - 1 - last);
    number.digits = digits.substr(first, last + 1 - first);
    number.exponent = exponent;
    return number;
}

std::optional<float> nearest_float(const DecimalText& number) {
    if (number.digits.empty()) return number.negative ? -0.0f : 0.0f;
    const std::string text = number.digits + "e" + std::to_string(number.exponent);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // The power of ten of the leading digit tells a value too large from one
        // too small for a float; the latter is nearest to zero.
        const int64_t magnitude = number.exponent + static_cast<int64_t>(number.digits.size()) - 1;
        if (magnitude >= 0) return std::nullopt;
        value = 0;
    } else if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number.negative ? -value : value;
}

std::optional<int64_t> rounded_whole(const DecimalText& number, int64_t lowest, int64_t highest) {
    const int64_t size = static_cast<int64_t>(number.digits.size());
    const int64_t int_digits = size + number.exponent;  // digits before the point
    if (int_digits > 18) return std::nullopt;            // beyond every field, and beyond int64
    int64_t whole = 0;
    for (int64_t k = 0; k < int_digits; ++k) whole = whole * 10 + (k < size ? number.digits[k] - '0' : 0);
    // The dropped part against one half: its first digit, and whether any
    // digit follows (the digits end in a non-zero one).
    if (int_digits >= 0 && int_digits < size) {
        const int first = number.digits[int_digits] - '0';
        const bool more = int_digits + 1 < size;
        if (first > 5 || (first == 5 && (more || whole % 2 == 1))) ++whole;
    }
    if (number.negative) whole = -whole;
    if (whole < lowest || whole > highest) return std::nullopt;
    return whole;
}

}  // namespace qrb::store
