// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/standing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/commandrun.h"

namespace qrb::crosscheck {

namespace {

ContestLog entry(const std::string& call, int band, const std::string& section = "", const std::string& qsos = "") {
    ContestLog log;
    log.file = call + ".edi";
    log.line = 1;
    log.station.call = call;
    log.station.band = band;
    log.section = section;
    log.claimed_qsos = qsos;
    return log;
}


// What apply_rules says, and whether any of it is a problem (status 1)
// rather than an advisory note.
struct Applied {
    std::string said;
    bool flagged = false;
};

Applied rules_on(const ContestRules& rules, std::vector<ContestLog>& logs) {
    test::MemoryStream err;
    Applied applied;
    Notes notes(err.file());
    apply_rules(rules, logs, notes);
    applied.flagged = notes.problems() > 0;
    applied.said = err.text();
    return applied;
}

TEST(BandMultiplier, FromCqsosOnlyWhereEveryLogOfTheBandAgrees) {
    std::vector<ContestLog> logs = {
        entry("G4AAA", 144, "", "27;4"), entry("G4BBB", 144, "", "12; 4"),       // agree on 4
        entry("G4AAA", 432, "", "10;2"), entry("G4BBB", 432, "", "8;3"),         // disagree
        entry("G4CCC", 432, "", ""),     entry("G4AAA", 1296, "", "5;2"),        // one log
        entry("G4BBB", 1296, "", ""),    entry("G4AAA", 2320, "", "3"),          // not stated at all
        entry("G4BBB", 2320, "", ""),
        entry("G4AAA", 50, "", "9;2"),   entry("G4BBB", 50, "", "6;3"),         // disagree, both stated
    };
    const Applied applied = rules_on(ContestRules{}, logs);
    const int expected[] = {4, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (std::size_t n = 0; n < logs.size(); ++n) EXPECT_EQ(logs[n].multiplier, expected[n]) << n;
    EXPECT_FALSE(applied.flagged) << "a multiplier not agreed is an advisory note";
    EXPECT_EQ(applied.said,
              "qrbtally check: 50 MHz: the logs' CQSOs= do not agree on the band's multiplier (2 in 1 log, 3 in 1 "
              "log): 1 is used; a rules file's [bands] sets it\n"
              "qrbtally check: 432 MHz: the logs' CQSOs= do not agree on the band's multiplier (none in 1 log, 2 in 1 "
              "log, 3 in 1 log): 1 is used; a rules file's [bands] sets it\n"
              "qrbtally check: 1296 MHz: the logs' CQSOs= do not agree on the band's multiplier (none in 1 log, 2 in 1 "
              "log): 1 is used; a rules file's [bands] sets it\n");

    // The rules' bands stand over CQSOs=, and leave out a log of another band.
    std::vector<ContestLog> ruled = {entry("G4AAA", 144, "", "27;4"), entry("G4AAA", 432, "", "10;2")};
    ContestRules rules;
    rules.bands = {{144, 3}};
    const Applied by_rules = rules_on(rules, ruled);
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(ruled[0].multiplier, 3);
    EXPECT_EQ(by_rules.said, "G4AAA.edi:1: 432 MHz is no band of this contest: left out\n");
    EXPECT_TRUE(by_rules.flagged) << "a log left out for its band is a problem";
}

TEST(LogStanding, CheckLogsCategoriesAndDisqualifiedCalls) {
    struct Case {
        const char* what;
        bool with_rules;
        const char* call;
        const char* section;
        bool kept, check_log;
        const char* category;
        const char* said;
    };
    const Case cases[] = {
        {"a check log by its PSect, any case", false, "G4AAA", "checklog", true, true, "CHECKLOG", ""},
        {"CHECK", false, "G4AAA", " Check ", true, true, "CHECK", ""},
        // Loggers spell it with blanks and punctuation; its letters decide.
        {"CHECK LOG, as loggers write it", false, "G4AAA", "CHECK LOG", true, true, "CHECK LOG", ""},
        {"Check-Log", false, "G4AAA", "Check-Log", true, true, "CHECK-LOG", ""},
        {"letters beyond CHECKLOG are a section", false, "G4AAA", "CHECK LOGS", true, false, "CHECK LOGS", ""},
        {"each PSect its own category", false, "G4AAA", "single  op", true, false, "SINGLE OP", ""},
        {"a category of the rules", true, "G4AAA", "so", true, false, "SINGLE", ""},
        {"a PSect in no category", true, "G4AAA", "QRP", true, false, "QRP",
         "G4AAA.edi:1: PSect=QRP is in no category of the rules: ranked on its own\n"},
        {"no PSect", true, "G4AAA", "", true, false, "",
         "G4AAA.edi:1: no PSect=: in no category of the rules, ranked on its own\n"},
        {"a late log", true, "g4late", "SO", true, true, "SO", ""},
        {"disqualified", true, "G4DQ", "SO", false, false, "", "G4DQ.edi:1: G4DQ is disqualified by the rules: this log is left out\n"},
    };
    ContestRules rules;
    rules.categories = {{"SINGLE", {"SO", "SINGLE"}}, {"MULTI", {"MO"}}};
    rules.check_calls = {"G4LATE"};
    rules.disqualified_calls = {"G4DQ"};
    for (const Case& c : cases) {
        std::vector<ContestLog> logs = {entry(c.call, 144, c.section)};
        const Applied applied = rules_on(c.with_rules ? rules : ContestRules{}, logs);
        EXPECT_EQ(applied.said, c.said) << c.what;
        EXPECT_EQ(applied.flagged, std::string(c.said).find("in no category") != std::string::npos) << c.what;
        ASSERT_EQ(logs.size(), c.kept ? 1u : 0u) << c.what;
        if (!c.kept) continue;
        EXPECT_EQ(logs[0].check_log, c.check_log) << c.what;
        EXPECT_EQ(logs[0].category, c.category) << c.what;
    }
}

}  // namespace

}  // namespace qrb::crosscheck
