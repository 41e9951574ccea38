// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pairline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "record/limits.h"
#include "scoring/locatorcheck.h"
#include "scoring/locatorproblem.h"
#include "scoring/locatortables.h"
#include "text/ascii.h"

namespace qrb::cli {

namespace {

// The index of a row or column whose field, square and subsquare values
// sit in bytes 0, 2 and 4 of `spread`: one multiplication gathers
// field * 240 + square * 24 + subsquare in bits 32 to 47. The partial sums
// below bit 32 stay under 2^32 and the index under 2^16, so nothing
// carries into it or out of it.
constexpr int index_of_spread(uint64_t spread) {
    constexpr uint64_t gather = 1 + (uint64_t{24} << 16) + (uint64_t{240} << 32);
    return static_cast<int>(((spread * gather) >> 32) & 0xFFFF);
}

constexpr uint64_t spread_places = 0xFF00FF00FFull;  // bytes 0, 2 and 4

constexpr bool every_index_gathered() {
    for (int field = 0; field < 18; ++field) {
        for (int square = 0; square < 10; ++square) {
            for (int subsquare = 0; subsquare < 24; ++subsquare) {
                const uint64_t spread = static_cast<uint64_t>(field) | (static_cast<uint64_t>(square) << 16) |
                                        (static_cast<uint64_t>(subsquare) << 32);
                if (index_of_spread(spread) != scoring::locator_index(field, square, subsquare)) return false;
            }
        }
    }
    return true;
}
static_assert(every_index_gathered());

// Six bytes of either case as a good locator's cell, all places checked at
// once; false when any place is refused.
[[gnu::always_inline]] inline bool fixed_locator(const char* text, LocatorCell& cell) {
    using namespace scoring::locator_check;
    const uint64_t upper = folded(locator_word(text));
    if (refused_places(upper) != 0) return false;
    const uint64_t values = upper - place_masks.lowest;  // no byte borrows: each is at or above its lowest
    const auto upper_low = static_cast<uint32_t>(upper);
    const auto upper_high = static_cast<uint16_t>(upper >> 32);
    std::memcpy(cell.text, &upper_low, 4);
    std::memcpy(cell.text + 4, &upper_high, 2);
    cell.row = index_of_spread((values >> 8) & spread_places);  // places 2, 4 and 6
    cell.column = index_of_spread(values & spread_places);      // places 1, 3 and 5
    return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where the second locator of a common line starts: past six bytes and a
// run of spaces and tabs, with six bytes left after it; 0 when there is no
// such run. The single space is tried first, as nearly every line has it.
[[gnu::always_inline]] inline std::size_t other_locator_at(const char* text, std::size_t size) {
    if (size < 13 || !is_blank(text[6])) return 0;
    std::size_t at = 7;
    while (is_blank(text[at]) && size - at > 6) ++at;
    return size - at >= 6 && !is_blank(text[at]) ? at : 0;
}

// Splits a line into its blank-separated words, at most `limit` + 1.
int split_words(std::string_view line, std::string_view* words, int limit) {
    int count = 0;
    std::size_t at = 0;
    while (count <= limit) {
        at = line.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r\n", at), line.size());
        words[count++] = line.substr(at, end - at);
        at = end;
    }
    return count;
}

}  // namespace

bool parse_fixed_pair(std::string_view line, ParsedPair& pair) {
    const std::size_t other = other_locator_at(line.data(), line.size());
    if (other == 0) return false;
    std::size_t size = line.size();
    if (size == other + 7 && line[other + 6] == '\r') size = other + 6;
    if (size != other + 6) return false;
    return fixed_locator(line.data(), pair.home) && fixed_locator(line.data() + other, pair.other);
}

std::size_t parse_fixed_line(const char* text, std::size_t size, ParsedPair& pair) {
    const std::size_t other = other_locator_at(text, size);
    if (other == 0) return 0;
    const std::size_t end = other + 6;
    std::size_t taken = 0;
    if (size > end && text[end] == '\n') taken = end + 1;
    else if (size > end + 1 && text[end] == '\r' && text[end + 1] == '\n') taken = end + 2;
    if (taken == 0) return 0;
    return fixed_locator(text, pair.home) && fixed_locator(text + other, pair.other) ? taken : 0;
}

std::string check_locator(std::string_view word, LocatorCell& cell) {
    // The wording finds its place from the same refused places, so a word
    // refused here always has a problem to name.
    if (word.size() == record::locator_length && fixed_locator(word.data(), cell)) return {};
    return scoring::locator_problem(word);
}

LineKind parse_pair_line(std::string_view line, ParsedPair& pair, std::string& problem) {
    if (parse_fixed_pair(line, pair)) return LineKind::pair;
    return parse_pair_words(line, pair, problem);
}

LineKind parse_pair_words(std::string_view line, ParsedPair& pair, std::string& problem) {
    std::string_view words[3];
    const int count = split_words(line, words, 2);
    if (count == 0) return LineKind::blank;
    if (count != 2) {
        problem = count == 1 ? "only one locator: give HOME and OTHER" : "more than two words: give HOME and OTHER";
        return LineKind::refused;
    }
    problem = check_locator(words[0], pair.home);
    if (problem.empty()) problem = check_locator(words[1], pair.other);
    return problem.empty() ? LineKind::pair : LineKind::refused;
}

}  // namespace qrb::cli
