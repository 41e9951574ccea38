// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a pair of locators from a line or from two words, into the row
// and column of each locator in the locator tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qrb::cli {

// A good locator: its upper-case text and its row and column indices.
struct LocatorCell {
    char text[6] = {};
    int row = 0;     // places 2, 4 and 6: the latitude
    int column = 0;  // places 1, 3 and 5: the longitude
};

struct ParsedPair {
    LocatorCell home;
    LocatorCell other;
};

enum class LineKind { pair, blank, refused };

// The common line: two locators of either case split by a run of spaces
// or tabs, with or without a CR at the end (the line end itself is not part of the line).
// False for anything else, which the general reader then takes.
bool parse_fixed_pair(std::string_view line, ParsedPair& pair);

// The common line with its line end at the start of the `size` bytes at
// text, for reading straight from a block: how many bytes it takes, or 0
// when the bytes do not start with one. What it takes reads as
// parse_fixed_pair reads the line.
std::size_t parse_fixed_line(const char* text, std::size_t size, ParsedPair& pair);

// Any line: the common one quickly, every other by parse_pair_words.
LineKind parse_pair_line(std::string_view line, ParsedPair& pair, std::string& problem);

// Any line, word by word: blanks, tabs, CRs and line ends separate words; a line of none is
// blank; anything but two good locators is refused with the reason.
LineKind parse_pair_words(std::string_view line, ParsedPair& pair, std::string& problem);

// One word as a locator, a to z taken as upper case. An empty text means it
// is good, else the message naming it and the place that failed.
std::string check_locator(std::string_view word, LocatorCell& cell);

}  // namespace qrb::cli
