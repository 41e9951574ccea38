// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pairline.h"

#include <gtest/gtest.h>

#include <string>

namespace qrb::cli {

namespace {

std::string describe(LineKind kind, const ParsedPair& pair, const std::string& problem) {
    if (kind == LineKind::blank) return "blank";
    if (kind == LineKind::refused) return "refused: " + problem;
    return std::string(pair.home.text, 6) + " " + std::to_string(pair.home.row) + "/" +
           std::to_string(pair.home.column) + " " + std::string(pair.other.text, 6) + " " +
           std::to_string(pair.other.row) + "/" + std::to_string(pair.other.column);
}

std::string by_words(std::string_view line) {
    ParsedPair pair;
    std::string problem;
    const LineKind kind = parse_pair_words(line, pair, problem);
    return describe(kind, pair, problem);
}

// The fast reader either declines a line or reads what the word reader reads.
void expect_fast_agrees(std::string_view line) {
    ParsedPair pair;
    if (!parse_fixed_pair(line, pair)) return;
    EXPECT_EQ(describe(LineKind::pair, pair, ""), by_words(line)) << "line '" << line << "'";
}

TEST(PairLine, TheCommonFormsTakeTheFastWay) {
    for (const char* line : {"IO91WM JO01AA", "io91wm jo01aa", "Io91Wm jO01aA\r", "AA00AA RR99XX", "RR99XX AA00AA",
                             "IO91WM\tJO01AA", "IO91WM  JO01AA", "IO91WM \t \tJO01AA\r"}) {
        ParsedPair pair;
        EXPECT_TRUE(parse_fixed_pair(line, pair)) << line;
        expect_fast_agrees(line);
    }
    ParsedPair pair;
    ASSERT_TRUE(parse_fixed_pair("io91wm JO01AA", pair));
    EXPECT_EQ(std::string(pair.home.text, 6), "IO91WM");
    EXPECT_EQ(pair.home.row, (14 * 10 + 1) * 24 + 12);
    EXPECT_EQ(pair.home.column, (8 * 10 + 9) * 24 + 22);
}

TEST(PairLine, OddLinesAreLeftToTheWordReaderAndReadAlike) {
    const char* lines[] = {
        " IO91WM JO01AA", "IO91WM\t\t\t\t\tJO01A", "IO91WM\t \r JO01AA", "IO91WM\t", "IO91WM JO01AA ", "IO91WM JO01AA\r\r",
        "IO91WM JO01A", "IO91WM JO01AAA", "IO91WM", "", "   ", "\r", "IO91WM JO01AA KN05AA",
        "IO9AWM JO01AA", "SO91WM JO01AA", "IO91WY JO01AA", "IO91WM JO01A\x01",
        "IO91WM JO01AA\n", "io91wm jo01aa\r",
    };
    for (const char* text : lines) expect_fast_agrees(text);
    // Every byte at every place of a good line, one blank or several:
    // the fast reader must never take a line the word reader refuses, nor
    // read it otherwise.
    for (const std::string good : {"IO91WM JO01AA\r", "IO91WM \t JO01AA\r"}) {
        for (std::size_t place = 0; place < good.size(); ++place) {
            for (int c = 0; c < 256; ++c) {
                std::string line = good;
                line[place] = static_cast<char>(c);
                expect_fast_agrees(line);
            }
        }
    }
}

// Reading straight from a block: a common line with its line end is
// taken whole and read as the line reader reads it; anything else, a line
// end still to come included, is left.
TEST(PairLine, CommonLinesTakenFromABlock) {
    struct Case {
        std::string block;
        std::size_t taken;
    };
    const Case cases[] = {
        {"IO91WM JO01AA\n", 14},
        {"io91wm jo01aa\r\nKN05AA", 15},
        {"IO91WM JO01AA\nIO91WM JO01AA\n", 14},
        {"IO91WM JO01AA", 0},          // the line end not read yet
        {"IO91WM JO01AA\r", 0},        // nor here
        {"IO91WM JO01AA\r\r\n", 0},
        {"IO91WM JO01AA \n", 0},
        {"IO91WM\tJO01AA\n", 14},
        {"IO91WM \t  JO01AA\r\nIO91WM JO01AA\n", 18},
        {"IO91WM\t\t", 0},            // the other locator not read yet
        {"IO91WM\t\tJO01AA\t\n", 0},
        {"IO91WM\v JO01AA\n", 0},     // only spaces and tabs take the fast way
        {"IO91WM JO01A\n\n", 0},
        {"IO91WM JO0AAA\n", 0},
        {std::string("IO91WM JO01A\0\n", 14), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ParsedPair pair;
        const std::size_t taken = parse_fixed_line(c.block.data(), c.block.size(), pair);
        ASSERT_EQ(taken, c.taken);
        if (taken == 0) continue;
        ParsedPair byline;
        ASSERT_TRUE(parse_fixed_pair(std::string_view(c.block.data(), taken - 1), byline));
        EXPECT_EQ(describe(LineKind::pair, pair, ""), describe(LineKind::pair, byline, ""));
    }
}

TEST(PairLine, RefusedLinesSayWhy) {
    struct Case {
        const char* line;
        const char* result;
    };
    const Case cases[] = {
        {"  \t ", "blank"},
        {"IO91WM", "refused: only one locator: give HOME and OTHER"},
        {"IO91WM JO01AA KN05AA", "refused: more than two words: give HOME and OTHER"},
        {"IO91WM KN05A", "refused: locator 'KN05A' is not six characters (it has 5)"},
        {"io91wm io9awm", "refused: locator 'io9awm' has 'A' at position 4 (allowed there: 0 to 9)"},
        {"IO91WM JO01\x7f" "A", "refused: locator 'JO01\\x7FA' has '\\x7F' at position 5 (allowed there: A to X)"},
        {"SO91WM JO01AA", "refused: locator 'SO91WM' has 'S' at position 1 (allowed there: A to R)"},
    };
    for (const Case& c : cases) EXPECT_EQ(by_words(c.line), c.result) << c.line;
}

}  // namespace

}  // namespace qrb::cli
