// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/whole.h"

#include <charconv>

namespace qrb::text {

// Parses a bounded int strictly from text, and puts counts into words; the two functions share no
// state.
std::optional<int> whole_number(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts a minus, so "-0" would otherwise pass as 0; the empty test must come
    // before text[0].
    if (text.empty() || text[0] == '-' || ec != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string counted(long count, std::string_view noun) {
    std::string out = std::to_string(count);
    out += ' ';
    out += noun;
    if (count != 1) out += 's';
    return out;
}

}  // namespace qrb::text
