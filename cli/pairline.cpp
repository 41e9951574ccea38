#include "cli/pairline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "record/limits.h"
#include "scoring/locator.h"
#include "scoring/locatorproblem.h"
#include "scoring/locatortables.h"
#include "text/ascii.h"

namespace {

// A locator's six bytes as one word, byte i at place i, so that all six
// are checked at once. At the letter places clearing bit 5 turns exactly
// a to z into A to Z and leaves every other byte outside the ranges there.
struct PlaceMasks {
    uint64_t casefold = 0;      // 0xDF at the letter places, 0xFF at the digits
    uint64_t lowest = 0;        // the lowest code of each place
    uint64_t fromlowest = 0;    // 0x80 - lowest: bit 7 set in a byte at or above it
    uint64_t abovehighest = 0;  // 0x7F - highest: bit 7 set in a byte above it
};

constexpr uint64_t topbits = 0x808080808080ull;

constexpr PlaceMasks makeplacemasks() {
    PlaceMasks out;
    for (int place = 0; place < 6; ++place) {
        const auto low = static_cast<uint64_t>(static_cast<unsigned char>(loclowest[place]));
        const auto high = static_cast<uint64_t>(static_cast<unsigned char>(lochighest[place]));
        const int shift = 8 * place;
        out.casefold |= static_cast<uint64_t>(low >= 'A' ? 0xDF : 0xFF) << shift;
        out.lowest |= low << shift;
        out.fromlowest |= (0x80 - low) << shift;
        out.abovehighest |= (0x7F - high) << shift;
    }
    return out;
}

constexpr PlaceMasks placemasks = makeplacemasks();

[[gnu::always_inline]] inline bool fixedlocator(const char* text, LocatorCell& cell) {
    // Four bytes and two, put together in a register: a six-byte copy
    // into a word would go through memory and stall the load after it.
    uint32_t low = 0;
    uint16_t high = 0;
    std::memcpy(&low, text, 4);
    std::memcpy(&high, text + 4, 2);
    const uint64_t word = low | (static_cast<uint64_t>(high) << 32);
    const uint64_t upper = word & placemasks.casefold;
    // Bytes below 0x80 add without carrying into the next byte; a byte at
    // or above it is refused before the sums are looked at.
    const uint64_t refused = (upper & topbits) | (~(upper + placemasks.fromlowest) & topbits) |
                             ((upper + placemasks.abovehighest) & topbits);
    if (refused != 0) return false;
    const uint64_t values = upper - placemasks.lowest;  // no byte borrows: each is at or above its lowest
    const auto value = [values](int place) { return static_cast<int>((values >> (8 * place)) & 0xFF); };
    const auto upperlow = static_cast<uint32_t>(upper);
    const auto upperhigh = static_cast<uint16_t>(upper >> 32);
    std::memcpy(cell.text, &upperlow, 4);
    std::memcpy(cell.text + 4, &upperhigh, 2);
    cell.row = locatorindex(value(1), value(3), value(5));
    cell.column = locatorindex(value(0), value(2), value(4));
    return true;
}

// Splits a line into its blank-separated words, at most `limit` + 1.
int splitwords(std::string_view line, std::string_view* words, int limit) {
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

bool parsefixedpair(std::string_view line, ParsedPair& pair) {
    std::size_t size = line.size();
    if (size == 14 && line[13] == '\r') size = 13;
    if (size != 13 || line[6] != ' ') return false;
    return fixedlocator(line.data(), pair.home) && fixedlocator(line.data() + 7, pair.other);
}

std::size_t parsefixedline(const char* text, std::size_t size, ParsedPair& pair) {
    std::size_t taken = 0;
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
    problem = checklocator(words[0], pair.home);
    if (problem.empty()) problem = checklocator(words[1], pair.other);
    return problem.empty() ? LineKind::pair : LineKind::refused;
}
