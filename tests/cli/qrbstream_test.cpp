// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/qrb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "scoring/distance.h"
#include "scoring/locator.h"
#include "scoring/points.h"
#include "scoring/shown.h"
#include "tests/support/commandrun.h"

namespace qrb::cli {

namespace {

// The stream through the command's own entry, with the words that give
// these settings.
test::CommandRun stream(const std::string& input, const QrbSettings& settings) {
    // The band goes out as a word every time, but RSGB scoring and the sentence form get none, so
    // those settings are run on the command's own defaults. The closing "-" makes the command read
    // the pairs from input.
    std::vector<std::string> words{"--band", std::to_string(settings.band)};
    if (settings.scoring == scoring::scoring_per_km) words.push_back("--per-km");
    if (settings.tsv) words.push_back("--tsv");
    words.push_back("-");
    return test::run_command(qrb_command, words, input);
}

// Nine significant digits tell any two different floats apart, so a stream value that is off by
// its last bit shows as different text. %g drops trailing zeros: 3.0f prints as "3".
std::string printed(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

// The line of one pair from the converter, the one-pair computation, the
// points rule and printf: none of the stream's tables, batches or texts.
std::string reference_line(const std::string& home, const std::string& other, const QrbSettings& settings) {
    // The names go into the line exactly as given, so callers pass them in upper case, the way the
    // stream prints them even for lower-case input.
    const scoring::LocatorConversion h = scoring::convert_locator(home);
    const scoring::LocatorConversion o = scoring::convert_locator(other);
    const scoring::GreatCircle path = scoring::great_circle(h.loclat, h.loclong, o.loclat, o.loclong);
    const float points = scoring::score(path.distkm, settings.scoring, settings.band, 0).points;
    if (!settings.tsv) {
        return home + " to " + other + ": " + std::to_string(scoring::shown_km(path.distkm)) + " km, bearing " +
               std::to_string(scoring::shown_bearing(path.bearing)) + " degrees, " + printed(points) +
               (points == 1.0f ? " point (" : " points (") +
               (settings.scoring == scoring::scoring_per_km ? "per km, " : "RSGB bands, ") +
               std::to_string(settings.band) + " MHz)\n";
    }
    // Eleven columns: the two locators, their four coordinates, distance and bearing unrounded,
    // then the shown km, the shown bearing and the points.
    std::string line = home + "\t" + other;
    for (const float v : {h.loclat, h.loclong, o.loclat, o.loclong, path.distkm, path.bearing})
        line.append("\t").append(printed(v));
    return line + "\t" + std::to_string(scoring::shown_km(path.distkm)) + "\t" +
           std::to_string(scoring::shown_bearing(path.bearing)) + "\t" + printed(points) + "\n";
}

// Draws inside a braced list run from left to right, so a seed gives the same locators in every
// build. The spans keep each character valid: A to R twice, two digits, then A to X twice.
std::string random_locator(std::mt19937& random) {
    auto pick = [&](char first, int span) { return static_cast<char>(first + random() % span); };
    return {pick('A', 18), pick('A', 18), pick('0', 10), pick('0', 10), pick('A', 24), pick('A', 24)};
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// Thousands of pairs in the common and the odd line forms, across many
// batches: every line is the reference line, whatever way it was read.
TEST(QrbStream, EveryLineIsWhatTheOnePairGives) {
    std::mt19937 random(41);
    auto locator = [&] { return random_locator(random); };
    const char* forms[] = {"%s %s\n", "%s %s\r\n", "  %s\t%s \n", "%s  %s\n"};
    // Both scorings meet both output forms, each time on another band.
    const QrbSettings settings_of[] = {{144, scoring::scoring_rsgb, true},
                                       {50, scoring::scoring_rsgb, false},
                                       {432, scoring::scoring_per_km, true},
                                       {1296, scoring::scoring_per_km, false}};
    for (const QrbSettings& settings : settings_of) {
        std::string input;
        std::string expected;
        // The steps 4, 5 and 7 share no factor, so every mix of line form, coinciding ends and
        // lower case turns up within 140 lines. Only home is ever lowered, and the expected line
        // still has it in upper case.
        for (int i = 0; i < 3000; ++i) {
            const std::string home = locator();
            const std::string other = i % 5 == 0 ? home : locator();
            char line[64];
            const bool lower = i % 7 == 0;
            std::snprintf(line, sizeof line, forms[i % 4], (lower ? lowered(home) : home).c_str(), other.c_str());
            input += line;
            expected += reference_line(home, other, settings);
        }
        const test::CommandRun run = stream(input, settings);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        ASSERT_EQ(run.out, expected) << "band " << settings.band << " tsv " << settings.tsv;
    }
}

// More input than one read block, so that common lines of every length
// break across the block's end again and again; a refused line far in
// still gets its own line number.
TEST(QrbStream, LinesAcrossReadBlocksAndTheirNumbers) {
    std::mt19937 random(8);
    auto locator = [&] { return random_locator(random); };
    const QrbSettings tsv{144, scoring::scoring_rsgb, true};
    // A pair takes 13 characters, so the lines are 14 or 15 bytes long and a round of seven is 101
    // bytes. That odd length keeps shifting where a block's end falls within a line.
    const char* ends[] = {"\n", "\r\n", "\n", " \n", "\n", "\r\n", "\n"};
    std::string input;
    std::string expected;
    int lines = 0;
    while (input.size() < 3 * longest_pair_line) {
        const std::string home = locator();
        const std::string other = locator();
        input += home + " " + other + ends[lines % 7];
        expected += reference_line(home, other, tsv);
        ++lines;
        if (lines == 30001) {
            input += "IO91WM JO01A\n";
            ++lines;
        }
    }
    const test::CommandRun run = stream(input, tsv);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "qrbtally qrb: line 30002: locator 'JO01A' is not six characters (it has 5)\n");
    ASSERT_EQ(run.out, expected);
}

// Covers a line over the limit, a line with one locator and a last line without a newline, which
// is still scored. One refused line is enough for status 2, though the other pairs are printed.
TEST(QrbStream, RefusedLinesAreCountedAndTheRestScored) {
    const QrbSettings tsv{144, scoring::scoring_rsgb, true};
    const std::string long_line(longest_pair_line + 10, 'x');
    const test::CommandRun run = stream("IO91WM JO01AA\n" + long_line + "\nIO91WM\nJO22AA IO81XX", tsv);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, reference_line("IO91WM", "JO01AA", tsv) + reference_line("JO22AA", "IO81XX", tsv));
    EXPECT_EQ(run.err,
              "qrbtally qrb: line 2: line longer than 262144 bytes: give HOME and OTHER\n"
              "qrbtally qrb: line 3: only one locator: give HOME and OTHER\n");
    // Empty input is no error for the stream: status 0 and no output.
    EXPECT_EQ(stream("", tsv).status, 0);
    EXPECT_EQ(stream("", tsv).out, "");
}

// The stream reads lines as every command does: CR alone ends one, a
// byte-order mark starts none, a line at the limit is read; a NUL byte is
// no text and ends the reading, after the lines before it are scored.
TEST(QrbStream, LineEndsLimitsAndWhatEndsTheReading) {
    const QrbSettings tsv{144, scoring::scoring_rsgb, true};
    const std::string one = reference_line("IO91WM", "JO01AA", tsv);
    const std::string two = reference_line("JO22AA", "IO81XX", tsv);
    std::string many_common;
    for (int i = 0; i < 1000; ++i) many_common += "IO91WM JO01AA\n";
    const std::string at_limit = "IO91WM JO01AA" + std::string(longest_pair_line - 13, ' ');
    struct Case {
        std::string input;
        std::string out;
        std::string err;
        int status;
    } cases[] = {
        {"IO91WM JO01AA\rJO22AA IO81XX\r", one + two, "", 0},
        {"IO91WM JO01AA\r\rIO91WM\rJO22AA IO81XX", one + two,
         "qrbtally qrb: line 3: only one locator: give HOME and OTHER\n", 2},
        {"\xEF\xBB\xBFIO91WM JO01AA\r\nJO22AA IO81XX\n", one + two, "", 0},
        {at_limit + "\nJO22AA IO81XX\n", one + two, "", 0},
        {at_limit + "\r\nJO22AA IO81XX\n", one + two, "", 0},
        {at_limit + " \nJO22AA IO81XX\n", two,
         "qrbtally qrb: line 1: line longer than 262144 bytes: give HOME and OTHER\n", 2},
        {std::string("IO91WM JO01AA\nJO22AA\0IO81XX\nJO22AA IO81XX\n", 42), one,
         "<stdin>:2: not a text file: it holds a NUL byte\n", 2},
        {many_common + std::string("\0", 1) + "JO22AA IO81XX\n", [&] {
             std::string out;
             for (int i = 0; i < 1000; ++i) out += one;
             return out;
         }(),
         "<stdin>:1001: not a text file: it holds a NUL byte\n", 2},
    };
    for (const Case& c : cases) {
        // Some inputs run to a quarter of a megabyte, so the trace shows just their start.
        SCOPED_TRACE(c.input.substr(0, 40));
        const test::CommandRun run = stream(c.input, tsv);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

// An input that never ends ends at its first NUL byte.
TEST(QrbStream, EndlessZerosEndTheRun) {
    std::FILE* zero = std::fopen("/dev/zero", "rb");
    ASSERT_NE(zero, nullptr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Called directly, since the command helper takes its input as a finished string and could not
    // hold an endless one.
    EXPECT_EQ(qrb_stream(zero, out, err, {144, scoring::scoring_rsgb, true}), 2);
    EXPECT_EQ(std::ftell(out), 0);
    // The rewind also flushes what was written, which an update stream needs before it may be
    // read.
    std::rewind(err);
    char said[128] = {};
    EXPECT_NE(std::fgets(said, sizeof said, err), nullptr);
    EXPECT_STREQ(said, "<stdin>:1: not a text file: it holds a NUL byte\n");
    for (std::FILE* file : {zero, out, err}) std::fclose(file);
}

}  // namespace

}  // namespace qrb::cli
