// SPDX-License-Identifier: GPL-3.0-or-later
// The locator converter: a six-character locator to the centre of its subsquare.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "record/limits.h"

namespace qrb::record {
struct Contest;
}  // namespace qrb::record

namespace qrb::scoring {

// Lowest and highest character allowed at each of the six places: field
// letters, square digits, subsquare letters. Compared by character code, so
// only upper case passes.
inline constexpr std::string_view loc_lowest = "AA00AA";
inline constexpr std::string_view loc_highest = "RR99XX";

struct LocatorConversion {
    int16_t locbad = 0;                  // 1 when any place is out of range
    std::array<int16_t, record::locator_length + 1> locdigit{};   // entries 1 to 6: code minus lowest code
    float loclong = 0;
    float loclat = 0;
};

// Checks and converts six characters; a shorter text is outside the contract.
// Out-of-range characters still convert, on their raw values.
LocatorConversion convert_locator(std::string_view locin);

// The centre of a subsquare from the values of its characters (code minus
// lowest code): places 1, 3 and 5 give the longitude, places 2, 4 and 6 the
// latitude. Each coordinate depends on its three places alone.
float longitude_of_digits(int field, int square, int subsquare);
float latitude_of_digits(int field, int square, int subsquare);

// The first place (1 to 6) whose character is out of range, or 0 when all six
// are in range. Only the first six characters are looked at.
int first_bad_place(std::string_view locin);

// Reads contest.locin; writes locbad, locdigit, loclong and loclat.
void locconvert(record::Contest& contest);

}  // namespace qrb::scoring
