// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/standing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edi/editime.h"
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

Category category(const std::string& name, const std::vector<std::string>& sections, std::vector<int> bands = {},
                  Total total = Total::band, std::optional<TimeLimit> limit = std::nullopt) {
    Category made;
    made.name = name;
    made.sections = sections;
    made.bands = std::move(bands);
    made.total = total;
    made.limit = limit;
    return made;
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
    rules.categories = {category("SINGLE", {"SO", "SINGLE"}), category("MULTI", {"MO"})};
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

TEST(LogStanding, ALogEntersABandTableASumOrBothAndOnlyTheCallsRanked) {
    ContestRules rules;
    rules.categories = {category("SINGLE", {"SO"}), category("ALL BANDS", {"SO", "MB"}, {144, 432}, Total::sum),
                        category("6 HOURS", {"6H"}, {}, Total::band, TimeLimit{360, 2, 120})};
    rules.ranked_calls = {"OK*", "G?A*"};
    struct Case {
        const char* call;
        int band;
        const char* section;
        bool check_log, band_ranked;
        const char* category;
        const char* sum;
        bool limited;
        const char* said;
    };
    const Case cases[] = {
        {"G4AAA", 144, "SO", false, true, "SINGLE", "ALL BANDS", false, ""},
        {"G4AAA", 1296, "so", false, true, "SINGLE", "", false, ""},  // the sum takes no 1296 MHz
        {"G4AAA", 432, "MB", false, false, "ALL BANDS", "ALL BANDS", false, ""},
        {"G4AAA", 1296, "MB", true, true, "MB", "", false,
         "G4AAA.edi:1: PSect=MB enters only categories that do not take 1296 MHz ('ALL BANDS'): this log is checked, "
         "not ranked\n"},
        {"G4AAA", 144, "6H", false, true, "6 HOURS", "", true, ""},
        {"DL1ABC", 144, "SO", true, true, "SO", "", false, ""},     // not ranked, and nothing to say of it
        {"DL/OK1ABC", 144, "SO", false, true, "SINGLE", "ALL BANDS", false, ""},  // its base call is ranked
        {"G4BAA", 144, "SO", true, true, "SO", "", false, ""},      // '?' is one character
    };
    for (const Case& c : cases) {
        std::vector<ContestLog> logs = {entry(c.call, c.band, c.section)};
        const std::string what = std::string(c.call) + " " + std::to_string(c.band) + " " + c.section;
        const Applied applied = rules_on(rules, logs);
        EXPECT_EQ(applied.said, c.said) << what;
        EXPECT_EQ(applied.flagged, *c.said != 0) << what;
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].check_log, c.check_log) << what;
        EXPECT_EQ(logs[0].band_ranked, c.band_ranked) << what;
        EXPECT_EQ(logs[0].category, c.category) << what;
        EXPECT_EQ(logs[0].sum_category, c.sum) << what;
        EXPECT_EQ(logs[0].limit.has_value(), c.limited) << what;
    }
}

TEST(EntryRules, ACategorysPeriodItsHoursAndUniquesOverTheVerdicts) {
    // Six QSOs an hour apart from 14:00; the checker judged them all.
    const long start = *edi::edi_minute("260502", "1400");
    ContestLog log = entry("G4AAA", 144, "SO");
    log.category = "EVENING";
    std::vector<Verdict> judged;
    for (int n = 0; n < 6; ++n) {
        log.station.qsos.emplace_back(10 + n, start + 60L * n, QsoTexts{});
        judged.push_back({n == 2 ? QsoStatus::unique : QsoStatus::confirmed, 100, 99, "", std::nullopt});
    }
    judged[5].status = QsoStatus::error;
    judged[5].points = 0;
    struct Case {
        const char* what;
        std::optional<Period> period;
        std::optional<TimeLimit> limit;
        bool uniques;
        const char* statuses;  // c confirmed, u unique, o out-of-period, h outside-hours, e error
        std::vector<long> points;
    };
    const Case cases[] = {
        {"nothing to do", std::nullopt, std::nullopt, true, "ccucce", {100, 100, 100, 100, 100, 0}},
        {"uniques score 0", std::nullopt, std::nullopt, false, "ccucce", {100, 100, 0, 100, 100, 0}},
        {"the category's period, 15:00 to 17:00", Period{start + 60, start + 180}, std::nullopt, true, "ocuooe",
         {0, 100, 100, 0, 0, 0}},
        {"two hours from the first QSO", std::nullopt, TimeLimit{120, 1, 0}, true, "ccuhhe", {100, 100, 100, 0, 0, 0}},
        {"hours within the category's period", Period{start + 60, start + 300}, TimeLimit{60, 1, 0}, false, "ocuhhe",
         {0, 100, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ContestRules rules;
        rules.count_uniques = c.uniques;
        log.period = c.period;
        log.limit = c.limit;
        std::vector<Verdict> verdicts = judged;
        apply_entry_rules(rules, log, log.station, verdicts);
        std::string statuses;
        std::vector<long> points;
        for (const Verdict& v : verdicts) {
            statuses += v.status == QsoStatus::confirmed ? 'c'
                        : v.status == QsoStatus::unique  ? 'u'
                        : v.status == QsoStatus::error   ? 'e'
                        : v.status == QsoStatus::out_of_period ? 'o'
                        : v.status == QsoStatus::outside_hours ? 'h' : '?';
            points.push_back(v.points);
        }
        EXPECT_EQ(statuses, c.statuses) << c.what;
        EXPECT_EQ(points, c.points) << c.what;
    }
    // What the notes say.
    ContestRules rules;
    rules.count_uniques = false;
    log.period = Period{start + 60, start + 300};
    log.limit = TimeLimit{60, 1, 0};
    std::vector<Verdict> verdicts = judged;
    apply_entry_rules(rules, log, log.station, verdicts);
    EXPECT_EQ(verdicts[0].note, "category 'EVENING' ran 20260502 1500 to 20260502 1859");
    EXPECT_EQ(verdicts[3].note, "outside this entrant's operating periods (1 hour in at most 1 period; the first "
                                "worked: 20260502 1500 to 20260502 1600)");
    EXPECT_EQ(verdicts[2].note, "a QSO with a station that sent no log does not count in this contest");
}

TEST(OperatingPeriods, TheFirstPeriodsWorkedWithinTheHours) {
    struct Case {
        const char* what;
        TimeLimit limit;
        std::vector<long> minutes;
        std::vector<Period> periods;  // [first QSO, last QSO]
    };
    const Case cases[] = {
        {"no QSO", {360, 2, 120}, {}, {}},
        {"one period of exactly six hours", {360, 1, 0}, {0, 100, 360}, {{0, 360}}},
        {"one period: a long gap does not part it, the hours end it", {360, 1, 0}, {0, 300, 361, 900}, {{0, 300}}},
        {"two periods, a pause of exactly two hours parts them", {360, 2, 120}, {0, 60, 180, 200}, {{0, 60}, {180, 200}}},
        {"a shorter gap is operating time", {360, 2, 120}, {0, 119, 238, 357, 361}, {{0, 357}}},
        {"the second period gets what the first left", {360, 2, 120}, {0, 100, 180, 400, 500, 580, 581}, {{0, 180}, {400, 580}}},
        {"no third period", {360, 2, 120}, {0, 10, 200, 210, 400}, {{0, 10}, {200, 210}}},
        {"the hours used up, a later period is outside", {360, 3, 60}, {0, 59, 118, 177, 236, 295, 354, 360, 500}, {{0, 360}}},
        {"in any order", {360, 2, 120}, {200, 0, 60}, {{0, 60}, {200, 200}}},
    };
    for (const Case& c : cases) {
        const std::vector<Period> got = operating_periods(c.limit, c.minutes);
        ASSERT_EQ(got.size(), c.periods.size()) << c.what;
        for (std::size_t n = 0; n < got.size(); ++n) {
            EXPECT_EQ(got[n].begin, c.periods[n].begin) << c.what;
            EXPECT_EQ(got[n].end, c.periods[n].end) << c.what;
        }
    }
}

}  // namespace

}  // namespace qrb::crosscheck
