#include "text/whole.h"

#include <charconv>

std::optional<int> wholenumber(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '-' || ec != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}
