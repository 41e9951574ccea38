// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/dupes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrb::edi {

namespace {

struct Record {
    const char* call;
    bool error = false;
};

// The standing of each record of one log, the first on line 10: "qso",
// "error", or "dupe:" and the line it repeats.
std::string standings(const std::vector<Record>& records) {
    DupeRule rule;
    std::string text;
    long line = 10;
    for (const Record& record : records) {
        const RecordStanding standing = rule.next(record.call, record.error, line++);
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
        {"a portable suffix is another station", {{"G4ABC"}, {"G4ABC/P"}, {"g4abc/p"}, {"G4ABC/M"}},
         "qso qso dupe:11 qso"},
        {"every repeat names the first", {{"G4ABC"}, {"DL1XYZ"}, {"G4ABC"}, {"DL1XYZ"}, {"G4ABC"}},
         "qso qso dupe:10 dupe:11 dupe:10"},
        {"an ERROR record is never the first of two", {{"ERROR", true}, {"ERROR", true}}, "error error"},
        // A call ERROR without the logger's mark (a list) is a call like any other.
        {"the mark, not the call", {{"ERROR", true}, {"ERROR"}, {"error"}}, "error qso dupe:11"},
    };
    for (const auto& c : cases) EXPECT_EQ(standings(c.records), c.standings) << c.what;
}

TEST(DupeRule, TheErrorMarkIsTheWordErrorInAnyCase) {
    for (const char* call : {"ERROR", "error", "Error"}) EXPECT_TRUE(is_error_mark(call)) << call;
    for (const char* call : {"", "EROR", "ERRORS", "ERROR/P", "G4ERROR"}) EXPECT_FALSE(is_error_mark(call)) << call;
}

}  // namespace

}  // namespace qrb::edi
