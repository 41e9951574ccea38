// SPDX-License-Identifier: GPL-3.0-or-later
// Which byte is allowed at which place of a locator, checked for all six
// places at once. The one check behind the stream's fast reading, the
// converter's locbad and the place a problem's wording names: each is
// found from the same refused places, built from loc_lowest and loc_highest.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "record/limits.h"
#include "scoring/locator.h"

namespace qrb::scoring::locator_check {

// A locator's six bytes as one word, byte i at place i. At the letter
// places clearing bit 5 turns exactly a to z into A to Z and leaves every
// other byte outside the ranges there.
struct PlaceMasks {
    uint64_t casefold = 0;       // 0xDF at the letter places, 0xFF at the digits
    uint64_t lowest = 0;         // the lowest code of each place
    uint64_t from_lowest = 0;    // 0x80 - lowest: bit 7 set in a byte at or above it
    uint64_t above_highest = 0;  // 0x7F - highest: bit 7 set in a byte above it
};

inline constexpr uint64_t top_bits = 0x808080808080ull;

constexpr bool is_letter_place(int place) { return loc_lowest[place] >= 'A'; }

constexpr PlaceMasks make_place_masks() {
    PlaceMasks out;
    for (int place = 0; place < record::locator_length; ++place) {
        const auto low = static_cast<uint64_t>(static_cast<unsigned char>(loc_lowest[place]));
        const auto high = static_cast<uint64_t>(static_cast<unsigned char>(loc_highest[place]));
        const int shift = 8 * place;
        out.casefold |= static_cast<uint64_t>(is_letter_place(place) ? 0xDF : 0xFF) << shift;
        out.lowest |= low << shift;
        out.from_lowest |= (0x80 - low) << shift;
        out.above_highest |= (0x7F - high) << shift;
    }
    return out;
}

inline constexpr PlaceMasks place_masks = make_place_masks();

// What the sums below rely on, place by place: a range of printable codes
// below 0x80, so that each mask fits its byte, a byte below 0x80 plus
// either mask stays within its byte, and a zero byte is refused; the
// letter places within A to Z, where clearing bit 5 folds exactly the
// lower-case letters onto them; the other places digits, no letter.
constexpr bool ranges_fit_the_sums() {
    static_assert(loc_lowest.size() == record::locator_length && loc_highest.size() == record::locator_length);
    for (int place = 0; place < record::locator_length; ++place) {
        const char low = loc_lowest[place];
        const char high = loc_highest[place];
        if (!(low > ' ' && low <= high && high < 0x7F)) return false;
        if (is_letter_place(place) && high > 'Z') return false;
        if (!is_letter_place(place) && (low < '0' || high > '9')) return false;
    }
    return true;
}
static_assert(ranges_fit_the_sums());

// Bit 7 of byte i set where the byte at place i is not allowed there,
// upper case only. A byte below 0x80 adds to either mask without carrying
// out of its byte. A byte from 0x80 up is refused too: below 0x80 + lowest
// the second sum shows it above the highest, from there the first sum
// carries out of its byte and leaves bit 7 clear. Such a carry reaches
// only the places after it, so the lowest refused place is always exact,
// and zero means all six are allowed.
constexpr uint64_t refused_places(uint64_t word) {
    return (~(word + place_masks.from_lowest) & top_bits) | ((word + place_masks.above_highest) & top_bits);
}

// a to z as A to Z at the letter places, every other byte as it is.
constexpr uint64_t folded(uint64_t word) { return word & place_masks.casefold; }

// The first refused place, 1 to 6, or 0 when none is.
constexpr int first_refused_place(uint64_t refused) {
    return refused == 0 ? 0 : std::countr_zero(refused) / 8 + 1;
}

// Six bytes at text as a word: four bytes and two, put together in a
// register, since a six-byte copy into a word would go through memory and
// stall the load after it.
static_assert(std::endian::native == std::endian::little, "byte i of the text is byte i of the word");
[[gnu::always_inline]] inline uint64_t locator_word(const char* text) {
    uint32_t low = 0;
    uint16_t high = 0;
    std::memcpy(&low, text, 4);
    std::memcpy(&high, text + 4, 2);
    return low | (static_cast<uint64_t>(high) << 32);
}

// The first six bytes of any text as a word; a shorter text is padded with
// zero bytes, which no place allows.
inline uint64_t word_of(std::string_view text) {
    char six[record::locator_length] = {};
    std::memcpy(six, text.data(), text.size() < sizeof six ? text.size() : sizeof six);
    return locator_word(six);
}

// The first refused place of a text with a to z taken as A to Z: what the
// commands without the screen accept.
inline int first_bad_place_in_any_case(std::string_view text) {
    return first_refused_place(refused_places(folded(word_of(text))));
}

}  // namespace qrb::scoring::locator_check
