// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/dupes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qrb::edi {

namespace {

// Feeds the records of one log to DupeRule in order and writes what each became as a short text to
// compare. The rule remembers the first counting QSO of a station, so order matters and a log
// needs its own rule object. Which calls are one station is decided by base_call and station_of,
// tested apart.
struct Record {
    const char* call;
    // The logger's own mark, given apart from the call, which may read ERROR without it.
    bool error = false;
    // False for a QSO that was lost: it does not become the first that later ones repeat.
    bool counts = true;
};

// The standing of each record of one log, the first on line 10: "qso",
// "error", or "dupe:" and the line it repeats.
std::string standings(const std::vector<Record>& records, CallIdentity identity = CallIdentity::iaru) {
    DupeRule rule(identity);
    std::string text;
    long line = 10;
    for (const Record& record : records) {
        const RecordStanding standing = rule.next(record.call, record.error, line++, record.counts);
        text += text.empty() ? "" : " ";
        switch (standing.kind) {
        case RecordKind::qso: text += "qso"; break;
        case RecordKind::error: text += "error"; break;
        case RecordKind::dupe: text += "dupe:" + std::to_string(standing.first_line); break;
        }
    }
    return text;
}

TEST(DupeRule, TheFirstQsoOfACallCountsAndEachRepeatNamesIt) {
    const struct {
        const char* what;
        std::vector<Record> records;
        const char* standings;
    } cases[] = {
        {"case does not count", {{"G4ABC"}, {"g4abc"}, {"G4aBc"}}, "qso dupe:10 dupe:10"},
        {"a prefix or suffix is the same station", {{"G4ABC/P"}, {"G4ABC"}, {"F/G4ABC"}, {"g4abc/m"}, {"G4ABC/2"}},
         "qso dupe:10 dupe:10 dupe:10 dupe:10"},
        {"the base call is the longest part", {{"LZ3BD/2"}, {"LZ/LZ3BD/P"}, {"LZ3B/P"}}, "qso dupe:10 qso"},
        {"every repeat names the first", {{"G4ABC"}, {"DL1XYZ"}, {"G4ABC"}, {"DL1XYZ"}, {"G4ABC"}},
         "qso qso dupe:10 dupe:11 dupe:10"},
        {"an ERROR record is never the first of two", {{"ERROR", true}, {"ERROR", true}}, "error error"},
        // A call ERROR without the logger's mark (a list) is a call like any other.
        {"the mark, not the call", {{"ERROR", true}, {"ERROR"}, {"error"}}, "error qso dupe:11"},
    };
    for (const auto& c : cases) EXPECT_EQ(standings(c.records), c.standings) << c.what;
}

TEST(DupeRule, UnderTheDistinctRuleEveryCallIsAStation) {
    EXPECT_EQ(standings({{"G4ABC"}, {"G4ABC/P"}, {"g4abc/p"}, {"G4ABC/M"}, {"F/G4ABC"}}, CallIdentity::distinct),
              "qso qso dupe:11 qso qso");
}

TEST(DupeRule, AQsoThatDidNotCountIsNotRepeated) {
    // The first QSO lost (not in the other log, say): the next one is the QSO.
    EXPECT_EQ(standings({{"G4ABC", false, false}, {"G4ABC", false, false}, {"G4ABC"}, {"G4ABC", false, false},
                         {"G4ABC"}}),
              "qso qso qso dupe:12 dupe:12");
}

// Of parts equally long the first is taken, AB from AB/CD. A call without any part comes back as
// it is.
TEST(BaseCall, TheLongestPartBetweenSlashes) {
    const std::pair<const char*, const char*> cases[] = {
        {"S50AAA/P", "S50AAA"}, {"DL/S50AAA", "S50AAA"}, {"PA/G4BBB/M", "G4BBB"}, {"LZ3BD/2", "LZ3BD"},
        {"G4ABC", "G4ABC"},     {"AB/CD", "AB"},         {"/", "/"},              {"", ""},
    };
    for (const auto& [call, base] : cases) EXPECT_EQ(base_call(call), base) << call;
    EXPECT_EQ(station_of("dl/s50aaa/p", CallIdentity::iaru), "S50AAA");
    EXPECT_EQ(station_of("dl/s50aaa/p", CallIdentity::distinct), "DL/S50AAA/P");
}

// The whole call must be the word: ERROR/P is a call.
TEST(DupeRule, TheErrorMarkIsTheWordErrorInAnyCase) {
    for (const char* call : {"ERROR", "error", "Error"}) EXPECT_TRUE(is_error_mark(call)) << call;
    for (const char* call : {"", "EROR", "ERRORS", "ERROR/P", "G4ERROR"}) EXPECT_FALSE(is_error_mark(call)) << call;
}

}  // namespace

}  // namespace qrb::edi
