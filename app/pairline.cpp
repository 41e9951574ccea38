/*
 * Reads a line of two locators into a ParsedPair. A fast path accepts only six characters, one
 * blank and six more; a slower one splits the line into words and can say what is wrong with them.
 * parsepairline tries the fast path first and falls back on the other, and both fill their cells
 * through fixedlocator and its lookup table. parsefixedline is the fast path for a buffer of many
 * lines: it returns the bytes used, or 0 when the text doesn't have that fixed form.
 */
#include "app/pairline.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "app/locatorproblem.h"
#include "console/console.h"
#include "record/limits.h"
#include "scoring/locator.h"
#include "scoring/locatortables.h"

namespace {

// The value of each byte at each place (code minus lowest code, a to z as
// A to Z), or -1 where the byte is out of range there.
struct PlaceValues {
    std::array<std::array<int8_t, 256>, 6> at{};
};

constexpr PlaceValues makeplacevalues() {
    PlaceValues out;
    for (int place = 0; place < 6; ++place) {
        for (int c = 0; c < 256; ++c) {
            int upper = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            const bool inrange = upper >= loclowest[place] && upper <= lochighest[place];
            out.at[place][c] = static_cast<int8_t>(inrange ? upper - loclowest[place] : -1);
        }
    }
    return out;
}

constexpr PlaceValues placevalues = makeplacevalues();

// Without the cast, a byte above 127 would be a negative index where char is signed.
int placevalue(const char* text, int place) {
    return placevalues.at[place][static_cast<unsigned char>(text[place])];
}

// Six named values rather than a little array: the compiler then keeps them
// in registers instead of storing and reloading them.
bool fixedlocator(const char* text, LocatorCell& cell) {
    const int v0 = placevalue(text, 0), v1 = placevalue(text, 1), v2 = placevalue(text, 2);
    const int v3 = placevalue(text, 3), v4 = placevalue(text, 4), v5 = placevalue(text, 5);
    // An out-of-range place gives -1, which has every bit set, so a single one makes the whole OR
    // negative; valid values leave the sign bit clear. The cell is untouched on failure.
    if ((v0 | v1 | v2 | v3 | v4 | v5) < 0) return false;
    // Building the text from the values also raises lower-case letters.
    cell.text[0] = static_cast<char>(loclowest[0] + v0);
    cell.text[1] = static_cast<char>(loclowest[1] + v1);
    cell.text[2] = static_cast<char>(loclowest[2] + v2);
    cell.text[3] = static_cast<char>(loclowest[3] + v3);
    cell.text[4] = static_cast<char>(loclowest[4] + v4);
    cell.text[5] = static_cast<char>(loclowest[5] + v5);
    // Second, fourth and sixth characters give the latitude row, the others the longitude column:
    // IO91WM has O, 1, M for its row and I, 9, W for its column.
    cell.row = locatorindex(v1, v3, v5);
    cell.column = locatorindex(v0, v2, v4);
    return true;
}

// Splits a line into its blank-separated words, at most `limit` + 1.
int splitwords(std::string_view line, std::string_view* words, int limit) {
    // The array must hold limit + 1 words; the extra one lets the caller notice a surplus without
    // splitting the rest.
    int count = 0;
    std::size_t at = 0;
    while (count <= limit) {
        at = line.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos) break;
        // The last word may have no blank after it; find_first_of then returns npos, the largest
        // value, and min brings it back to the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t\r\n", at), line.size());
        words[count++] = line.substr(at, end - at);
        at = end;
    }
    return count;
}

}  // namespace

bool parsefixedpair(std::string_view line, ParsedPair& pair) {
    std::size_t size = line.size();
    if (size == 14 && line[13] == '\r') size = 13;
    if (size != 13 || line[6] != ' ') return false;
    // If the second locator fails, pair.home has already been overwritten, so the pair counts only
    // when this returns true.
    return fixedlocator(line.data(), pair.home) && fixedlocator(line.data() + 7, pair.other);
}

std::size_t parsefixedline(const char* text, std::size_t size, ParsedPair& pair) {
    std::size_t taken = 0;
    // Two locators and a blank fill bytes 0 to 12, so the line end must start at 13. The size is
    // tested first to keep each read inside the buffer, and a last line without a newline gives 0.
    if (size >= 14 && text[13] == '\n') taken = 14;
    else if (size >= 15 && text[13] == '\r' && text[14] == '\n') taken = 15;
    if (taken == 0 || text[6] != ' ') return 0;
    return fixedlocator(text, pair.home) && fixedlocator(text + 7, pair.other) ? taken : 0;
}

std::string checklocator(std::string_view word, LocatorCell& cell) {
    std::string problem = locatorproblem(word);
    if (problem.empty()) fixedlocator(uppercase(word).data(), cell);
    return problem;
}

LineKind parsepairline(std::string_view line, ParsedPair& pair, std::string& problem) {
    if (parsefixedpair(line, pair)) return LineKind::pair;
    return parsepairwords(line, pair, problem);
}

LineKind parsepairwords(std::string_view line, ParsedPair& pair, std::string& problem) {
    std::string_view words[3];
    const int count = splitwords(line, words, 2);
    if (count == 0) return LineKind::blank;
    if (count != 2) {
        problem = count == 1 ? "only one locator: give HOME and OTHER" : "more than two words: give HOME and OTHER";
        return LineKind::refused;
    }
    // The second word is checked only when the first is good, so the problem reported is the
    // leftmost.
    problem = checklocator(words[0], pair.home);
    if (problem.empty()) problem = checklocator(words[1], pair.other);
    return problem.empty() ? LineKind::pair : LineKind::refused;
}
