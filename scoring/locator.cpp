// SPDX-License-Identifier: GPL-3.0-or-later
// The converter keeps every intermediate of one coordinate in double and
// rounds to 32 bits only at the store: single-precision intermediates change
// the stored centre of nearly half of all locators.
#include "scoring/locator.h"

#include "record/contest.h"
#include "record/limits.h"
#include "scoring/locatorcheck.h"

namespace qrb::scoring {

namespace {

// Half a subsquare, as the 32-bit constants 1/24 and 1/48 (both slightly
// above the exact fractions).
constexpr float half_subsquare_long = 1.0f / 24.0f;
constexpr float half_subsquare_lat = 1.0f / 48.0f;

}  // namespace

float longitude_of_digits(int field, int square, int subsquare) {
    const auto degrees = static_cast<int16_t>(20 * field + 2 * square);
    return static_cast<float>(static_cast<double>(degrees) + (subsquare / 12.0 + -180.0) +
                              static_cast<double>(half_subsquare_long));
}

float latitude_of_digits(int field, int square, int subsquare) {
    const auto degrees = static_cast<int16_t>(10 * field + square);
    return static_cast<float>(static_cast<double>(degrees) + (subsquare / 24.0 + -90.0) +
                              static_cast<double>(half_subsquare_lat));
}

int first_bad_place(std::string_view locin) {
    using namespace locator_check;
    return first_refused_place(refused_places(word_of(locin)));
}

LocatorConversion convert_locator(std::string_view locin) {
    LocatorConversion out;
    out.locbad = static_cast<int16_t>(first_bad_place(locin) != 0);
    for (int place = 0; place < record::locator_length; ++place) {
        out.locdigit[place + 1] = static_cast<int16_t>(static_cast<unsigned char>(locin[place]) -
                                                       static_cast<unsigned char>(loc_lowest[place]));
    }
    const auto& d = out.locdigit;
    out.loclong = longitude_of_digits(d[1], d[3], d[5]);
    out.loclat = latitude_of_digits(d[2], d[4], d[6]);
    return out;
}

void locconvert(record::Contest& contest) {
    // The callers guarantee six characters; pad anything shorter with blanks
    // (out of range at every place) rather than read past the end.
    std::string_view locin = contest.locin;
    std::string padded;
    if (locin.size() < record::locator_length) {
        padded = contest.locin;
        padded.resize(record::locator_length, ' ');
        locin = padded;
    }
    const LocatorConversion result = convert_locator(locin);
    contest.locbad = result.locbad;
    contest.locdigit = result.locdigit;
    contest.loclong = result.loclong;
    contest.loclat = result.loclat;
}

}  // namespace qrb::scoring
