// Placeholder until the exact formatting lands.
#include "console/numbers.h"

std::string freenumber(int value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }
std::string freenumber(float value) { return " " + std::to_string(value) + " "; }
std::string templatenumber(std::string_view pattern, int value) {
    std::string text = std::to_string(value);
    return text.size() < pattern.size() ? std::string(pattern.size() - text.size(), ' ') + text : text;
}
std::string templatenumber(std::string_view pattern, float value) { return templatenumber(pattern, static_cast<int>(value)); }
