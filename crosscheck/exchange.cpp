// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/exchange.h"

#include <optional>

#include "text/ascii.h"
#include "text/whole.h"

namespace qrb::crosscheck {

// The result is a view into the caller's text, valid only as long as that text; no number is
// computed, so a long run of digits cannot overflow.
std::string_view serial_number(std::string_view serial) {
    std::size_t start = 0;
    while (start < serial.size() && !text::is_digit(serial[start])) ++start;
    if (start == serial.size()) return {};
    std::size_t end = start;
    while (end < serial.size() && text::is_digit(serial[end])) ++end;
    // The last digit stays even when it is 0, so 000 gives 0 and not the empty result that means
    // no digits.
    std::string_view digits = serial.substr(start, end - start);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

bool serial_agrees(std::string_view received, std::string_view sent) {
    const std::string_view number = serial_number(sent);
    // A received serial without digits gives an empty view here, which disagrees with any number
    // sent.
    return number.empty() || serial_number(received) == number;
}

bool report_agrees(std::string_view received, std::string_view sent) {
    if (sent.empty()) return true;
    const std::optional<int> a = text::whole_number(received, 0, 1 << 30), b = text::whole_number(sent, 0, 1 << 30);
    if (a && b) return *a == *b;
    // Also reached when only one side reads as a number.
    return text::uppercase(received) == text::uppercase(sent);
}

}  // namespace qrb::crosscheck
