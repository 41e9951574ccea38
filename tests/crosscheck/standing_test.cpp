// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/standing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "crosscheck/checkreport.h"
#include "edi/editime.h"
#include "tests/support/commandrun.h"

namespace qrb::crosscheck {

namespace {

// Runs contest rules over small logs made by hand and checks the logs, the verdicts and the notes
// that come out. apply_rules comes first: it writes multiplier, category, time limit and check-log
// mark into the logs and may take a log out of the list. apply_entry_rules then reads the limit
// and period from a log and rewrites its verdicts in place, and tally_log turns these into score
// steps. Tests of the later stage set the log's fields by hand instead of running apply_rules. The
// choice of operating periods is also tested alone, the best ones against an exhaustive search.
ContestLog entry(const std::string& call, int band, const std::string& section = "", const std::string& qsos = "") {
    ContestLog log;
    // File name and line form the prefix of the expected notes: call G4AAA gives "G4AAA.edi:1:".
    log.file = call + ".edi";
    log.line = 1;
    log.station.call = call;
    log.station.band = band;
    log.section = section;
    log.claimed_qsos = qsos;
    return log;
}

// The defaults make a plain band category. An empty band list is no restriction: SINGLE, made
// without bands, takes a 1296 MHz log below.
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
    // The text is compared whole in most tests, so wording and order of the notes count.
    std::string said;
    bool flagged = false;
};

// Works on the caller's list, because the tests look afterwards at what apply_rules wrote into the
// logs and at which of them are still there.
Applied rules_on(const ContestRules& rules, std::vector<ContestLog>& logs) {
    test::MemoryStream err;
    Applied applied;
    // Notes writes into the memory stream, so the stream must be made first and outlive it.
    Notes notes(err.file());
    apply_rules(rules, logs, notes);
    // The notes object counts problems apart from the text, so an advisory note leaves this false
    // although something was said.
    applied.flagged = notes.problems() > 0;
    applied.said = err.text();
    return applied;
}

// A band's multiplier is the number after the semicolon of CQSOs=, taken when the band's logs
// state the same one. "27;4" and "12; 4" give 4, the blank being no matter; "5;2" beside an empty
// CQSOs= gives 1, as a log that states nothing breaks the agreement.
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
    // One number for each log above, in the same order: the two 144 MHz logs get 4, the other nine
    // 1. The loop runs to logs.size(), so a log added above needs its number here.
    const int expected[] = {4, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (std::size_t n = 0; n < logs.size(); ++n) EXPECT_EQ(logs[n].multiplier, expected[n]) << n;
    EXPECT_FALSE(applied.flagged) << "a multiplier not agreed is an advisory note";
    // Notes come in rising order of band, so 50 MHz is first although its logs stand last. Nothing
    // is said of 144 MHz, which agrees, nor of 2320 MHz, where neither log states a multiplier and
    // 1 contradicts nobody.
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
    // 144 MHz is the one band of this contest, with multiplier 3; the log's own CQSOs= says 4 and
    // loses.
    rules.bands = {{144, 3}};
    const Applied by_rules = rules_on(rules, ruled);
    // Fatal, because ruled[0] is read next and the 432 MHz log must already be gone from the list.
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(ruled[0].multiplier, 3);
    EXPECT_EQ(by_rules.said, "G4AAA.edi:1: 432 MHz is no band of this contest: left out\n");
    EXPECT_TRUE(by_rules.flagged) << "a log left out for its band is a problem";
}

// Each row sends one log through apply_rules, either under the rules below or under empty ones.
// Without rules the category is the PSect itself, in capitals and with blanks tidied: "single  op"
// becomes "SINGLE OP". With rules it is the name of the category that lists the section, so "so"
// becomes "SINGLE".
TEST(LogStanding, CheckLogsCategoriesAndDisqualifiedCalls) {
    struct Case {
        const char* what;
        bool with_rules;
        const char* call;
        const char* section;
        // A log that is not kept has no standing to compare, so the check_log and category of such
        // a row are not looked at.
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
    // The row with "g4late" shows that the call is matched in any case. Such a log stays in the
    // list as a check log and keeps its PSect, SO, as category instead of SINGLE.
    rules.check_calls = {"G4LATE"};
    // A disqualified call loses its log altogether: the list is empty afterwards.
    rules.disqualified_calls = {"G4DQ"};
    for (const Case& c : cases) {
        std::vector<ContestLog> logs = {entry(c.call, 144, c.section)};
        const Applied applied = rules_on(c.with_rules ? rules : ContestRules{}, logs);
        EXPECT_EQ(applied.said, c.said) << c.what;
        // A section that no category takes is a problem; a disqualification is said but not
        // flagged, since the rules asked for it. The expected flag is read off the wording, so a
        // change to "in no category" in the notes must be made here too.
        EXPECT_EQ(applied.flagged, std::string(c.said).find("in no category") != std::string::npos) << c.what;
        ASSERT_EQ(logs.size(), c.kept ? 1u : 0u) << c.what;
        // The list is empty here, so logs[0] must not be touched.
        if (!c.kept) continue;
        EXPECT_EQ(logs[0].check_log, c.check_log) << c.what;
        EXPECT_EQ(logs[0].category, c.category) << c.what;
    }
}

// A log can be ranked in its band's table, in a sum over several bands, or in both, and the two
// places are kept in separate fields. SO on 144 MHz is in both SINGLE and ALL BANDS; MB on 432 MHz
// is in the sum alone; MB on 1296 MHz fits neither and becomes a check log.
TEST(LogStanding, ALogEntersABandTableASumOrBothAndOnlyTheCallsRanked) {
    ContestRules rules;
    // SO stands in two categories on purpose, one ranked by band and one by sum, while MB has the
    // sum alone. The sum is limited to 144 and 432 MHz, which is what shuts out the 1296 MHz logs.
    rules.categories = {category("SINGLE", {"SO"}), category("ALL BANDS", {"SO", "MB"}, {144, 432}, Total::sum),
                        category("6 HOURS", {"6H"}, {}, Total::band, TimeLimit{360, 2, 120})};
    // '*' stands for the rest of a call and '?' for one character. G4AAA fits "G?A*"; G4BAA does
    // not, its third character being B. DL/OK1ABC fits "OK*" through its base call OK1ABC.
    rules.ranked_calls = {"OK*", "G?A*"};
    struct Case {
        const char* call;
        int band;
        const char* section;
        // A call outside the ranked ones still has band_ranked true: the two marks are
        // independent, and check_log is what tells that the log is not ranked.
        bool check_log, band_ranked;
        const char* category;
        // Empty where the log enters no sum.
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
        // An empty text begins with the terminating zero, so this asks whether a note is expected.
        // The single note in this table is a problem, which lets text and flag go together.
        EXPECT_EQ(applied.flagged, *c.said != 0) << what;
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].check_log, c.check_log) << what;
        EXPECT_EQ(logs[0].band_ranked, c.band_ranked) << what;
        EXPECT_EQ(logs[0].category, c.category) << what;
        EXPECT_EQ(logs[0].sum_category, c.sum) << what;
        // The limit travels from the category to the log, where apply_entry_rules finds it later;
        // SO logs must come out without one.
        EXPECT_EQ(logs[0].limit.has_value(), c.limited) << what;
    }
}

TEST(EntryRules, ACategorysPeriodItsHoursAndUniquesOverTheVerdicts) {
    // Six QSOs an hour apart from 14:00; the checker judged them all.
    const long start = *edi::edi_minute("260502", "1400");
    // One log serves all the cases below; the loop replaces its period and limit each time, so
    // nothing is left over from the case before.
    ContestLog log = entry("G4AAA", 144, "SO");
    // Set by hand, as apply_rules does not run here; the note on an out-of-period QSO quotes this
    // name.
    log.category = "EVENING";
    std::vector<Verdict> judged;
    for (int n = 0; n < 6; ++n) {
        // Verdicts belong to QSOs by position, so both lists must grow together.
        log.station.qsos.emplace_back(10 + n, start + 60L * n, QsoTexts{});
        judged.push_back({n == 2 ? QsoStatus::unique : QsoStatus::confirmed, 100, 99, "", std::nullopt});
    }
    // The last QSO is already an error with no points. It stays an error in each case, even at
    // 19:00 when the period ended at 17:00: the entry rules do not replace the checker's finding.
    judged[5].status = QsoStatus::error;
    judged[5].points = 0;
    struct Case {
        const char* what;
        // The end of a category's period is exclusive: with 15:00 to 17:00 the QSO at 17:00 is
        // out. The 14:00, 17:00 and 18:00 QSOs lose 100 points apiece, which makes the -300.
        std::optional<Period> period;
        // Operating time includes its last minute, unlike the category's period: two hours from
        // 14:00 still hold the QSO at 16:00.
        std::optional<TimeLimit> limit;
        // A unique QSO that does not count keeps its status and loses its points, hence 'u' with
        // 0.
        bool uniques;
        const char* statuses;  // c confirmed, u unique, o out-of-period, h outside-hours, e error
        std::vector<long> points;
        // Zero or negative, and separate by rule, so a QSO is charged once. In the last case the
        // period takes 14:00 (-100), the hour then runs from 15:00 to 16:00 and shuts out 17:00
        // and 18:00 (-200), and the unique at 16:00 loses its own 100. Counting the hour before
        // the period would start it at 14:00 and shut out 16:00.
        long period_took, hours_took, uniques_took;  // the steps of the score each rule took
    };
    const Case cases[] = {
        {"nothing to do", std::nullopt, std::nullopt, true, "ccucce", {100, 100, 100, 100, 100, 0}, 0, 0, 0},
        {"uniques score 0", std::nullopt, std::nullopt, false, "ccucce", {100, 100, 0, 100, 100, 0}, 0, 0, -100},
        {"the category's period, 15:00 to 17:00", Period{start + 60, start + 180}, std::nullopt, true, "ocuooe",
         {0, 100, 100, 0, 0, 0}, -300, 0, 0},
        {"two hours from the first QSO", std::nullopt, TimeLimit{120, 1, 0}, true, "ccuhhe", {100, 100, 100, 0, 0, 0},
         0, -200, 0},
        {"hours within the category's period", Period{start + 60, start + 300}, TimeLimit{60, 1, 0}, false, "ocuhhe",
         {0, 100, 0, 0, 0, 0}, -100, -200, -100},
    };
    for (const Case& c : cases) {
        ContestRules rules;
        rules.count_uniques = c.uniques;
        log.period = c.period;
        log.limit = c.limit;
        // A fresh copy, because apply_entry_rules overwrites status and points and the next case
        // needs the checker's verdicts untouched.
        std::vector<Verdict> verdicts = judged;
        apply_entry_rules(rules, log, log.station, verdicts);
        std::string statuses;
        std::vector<long> points;
        for (const Verdict& v : verdicts) {
            // A status outside the five becomes '?', which no expected string holds, so it fails
            // the comparison.
            statuses += v.status == QsoStatus::confirmed ? 'c'
                        : v.status == QsoStatus::unique  ? 'u'
                        : v.status == QsoStatus::error   ? 'e'
                        : v.status == QsoStatus::out_of_period ? 'o'
                        : v.status == QsoStatus::outside_hours ? 'h' : '?';
            points.push_back(v.points);
        }
        EXPECT_EQ(statuses, c.statuses) << c.what;
        EXPECT_EQ(points, c.points) << c.what;
        // The score's steps say what each rule took.
        const ScoreSteps steps = tally_log(rules, 0, log, log.station, verdicts).steps;
        // The steps are indexed by the numeric value of the status, one slot for each.
        EXPECT_EQ(steps.ruled[static_cast<int>(QsoStatus::out_of_period)].points, c.period_took) << c.what;
        EXPECT_EQ(steps.ruled[static_cast<int>(QsoStatus::outside_hours)].points, c.hours_took) << c.what;
        EXPECT_EQ(steps.ruled[static_cast<int>(QsoStatus::unique)].points, c.uniques_took) << c.what;
    }
    // What the notes say.
    ContestRules rules;
    rules.count_uniques = false;
    // The settings of the last case again, so each of the three rules has a QSO to explain: number
    // 0 by the period, 2 as unique, 3 by the hours.
    log.period = Period{start + 60, start + 300};
    log.limit = TimeLimit{60, 1, 0};
    std::vector<Verdict> verdicts = judged;
    apply_entry_rules(rules, log, log.station, verdicts);
    EXPECT_EQ(verdicts[0].note, "category 'EVENING' ran 2026-05-02 15:00 to 2026-05-02 19:00 UTC");
    // The period is given as worked, from its first QSO to its last: 15:00 to 16:00, not the span
    // the category allows.
    EXPECT_EQ(verdicts[3].note, "outside this entrant's operating periods (1 hour in at most 1 period; the first "
                                "worked: 2026-05-02 15:00 to 2026-05-02 16:00 UTC)");
    EXPECT_EQ(verdicts[2].note, "a QSO with a station that sent no log does not count in this contest");
}

// Periods are taken greedily from the earliest QSO. A gap at least as long as the pause starts a
// new period, a shorter one counts as operating time, and the limit covers the sum of the periods.
// With 360 minutes, 0 to 180 leaves 180, so a second period from 400 reaches 580 and the QSO at
// 581 is outside.
TEST(OperatingPeriods, TheFirstPeriodsWorkedWithinTheHours) {
    struct Case {
        const char* what;
        // Minutes allowed in all, greatest number of periods, and the pause that parts two of
        // them, also in minutes.
        TimeLimit limit;
        // Not necessarily in order: {200, 0, 60} must give the same periods as the sorted minutes.
        // The lone QSO at 200 makes a period of no length.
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
        // Fatal, since the loop indexes the expected periods by the length of the result.
        ASSERT_EQ(got.size(), c.periods.size()) << c.what;
        for (std::size_t n = 0; n < got.size(); ++n) {
            EXPECT_EQ(got[n].begin, c.periods[n].begin) << c.what;
            EXPECT_EQ(got[n].end, c.periods[n].end) << c.what;
        }
    }
}

using Spans = std::vector<std::pair<long, long>>;

// Turns periods into pairs that gtest can compare and print. A plain list from operating_periods
// converts to the optional; no value and an empty list both give an empty result.
Spans spans(const std::optional<std::vector<Period>>& periods) {
    Spans all;
    if (periods)
        for (const Period& p : *periods) all.emplace_back(p.begin, p.end);
    return all;
}

// The best periods, by hand. Three hours in at most 2 periods, 2 hours
// apart; QSOs (minute: points):
//   A 0:10 60:10 120:10   B 200:50 230:50   C 400:40 460:40 520:40
// The first periods are A alone (0 to 120; 200 would make 200 minutes):
// 30. B and C (30 + 120 minutes, 170 apart) make 100 + 120 = 220; A and C
// need 240 minutes; 60..120 and C 20 + 120 = 140; 120..230 and 400..460
// 110 + 80 = 190; A's end and B are 80 minutes apart. So B and C.
TEST(BestPeriods, TheHighestScoringPeriodsWithinTheLimit) {
    // The last member asks for the best periods instead of the first ones worked.
    // operating_periods is given the same limit below and still returns the first.
    const TimeLimit limit{180, 2, 120, true};
    // Out of order on purpose: the search has to sort by minute itself.
    const std::vector<std::pair<long, long>> qsos = {{460, 40}, {0, 10},   {60, 10},  {120, 10},
                                                     {200, 50}, {230, 50}, {400, 40}, {520, 40}};
    std::vector<long> minutes;
    minutes.reserve(qsos.size());
    for (const auto& q : qsos) minutes.push_back(q.first);
    // The QSO at 200 comes 80 minutes after 120, less than the pause, so it is operating time and
    // breaks the 180 minutes. That ends the hours for good: 400 opens no second period although it
    // lies 280 minutes after 120 and 60 minutes were unused.
    EXPECT_EQ(spans(operating_periods(limit, minutes)), (Spans{{0, 120}}));
    EXPECT_EQ(spans(best_periods(limit, qsos)), (Spans{{200, 230}, {400, 520}}));

    struct Case {
        const char* what;
        TimeLimit limit;
        std::vector<std::pair<long, long>> qsos;
        Spans periods;
    };
    // Most points win. At equal points more QSOs win: 300 to 310 holds two QSOs worth 10 and beats
    // the single one at 0. Then fewer periods win, and the earlier set comes last: 0 with 130
    // starts earlier than 100 to 130 and still loses. A period may fill the limit exactly, as 100
    // to 160 does with 60 minutes.
    const Case cases[] = {
        {"no QSO", {360, 2, 120, true}, {}, {}},
        {"everything fits: one period rather than two", {360, 2, 120, true}, {{0, 5}, {100, 5}, {300, 5}}, {{0, 300}}},
        {"equal points: the earlier", {60, 1, 0, true}, {{0, 10}, {300, 10}}, {{0, 0}}},
        {"equal points: the set keeping more QSOs", {60, 1, 0, true}, {{0, 10}, {300, 0}, {310, 10}}, {{300, 310}}},
        {"one period, a later hour scores more", {60, 1, 0, true}, {{0, 10}, {30, 10}, {100, 15}, {160, 15}}, {{100, 160}}},
        // [100, 130] and 0 with 130 are worth 110 in 2 QSOs alike.
        {"equal points and QSOs: fewer periods", {120, 2, 120, true}, {{0, 50}, {100, 50}, {130, 60}}, {{100, 130}}},
        {"QSOs of one minute count together", {10, 1, 0, true}, {{0, 10}, {50, 6}, {50, 6}}, {{50, 50}}},
    };
    for (const Case& c : cases) EXPECT_EQ(spans(best_periods(c.limit, c.qsos)), c.periods) << c.what;
}

// counted = "best" over the verdicts: the hand case above, and a log the
// first periods score as well as any (they count, so said).
TEST(EntryRules, TheBestPeriodsCountWhereTheyScoreMore) {
    const long start = *edi::edi_minute("260502", "1400");
    // Adds the QSOs to the given log and returns confirmed verdicts in the same order. It appends,
    // so each use needs a log without QSOs.
    const auto judged_at = [&](const std::vector<std::pair<long, long>>& qsos, ContestLog& log) {
        std::vector<Verdict> judged;
        for (std::size_t n = 0; n < qsos.size(); ++n) {
            log.station.qsos.emplace_back(10 + static_cast<long>(n), start + qsos[n].first, QsoTexts{});
            judged.push_back({QsoStatus::confirmed, qsos[n].second, 99, "", std::nullopt});
        }
        return judged;
    };
    ContestRules rules;
    ContestLog log = entry("G4AAA", 144, "6H");
    // Placed on the log directly, where apply_entry_rules looks for it; the rules themselves stay
    // empty.
    log.limit = TimeLimit{180, 2, 120, true};
    std::vector<Verdict> verdicts = judged_at(
        {{0, 10}, {60, 10}, {120, 10}, {200, 50}, {230, 50}, {400, 40}, {460, 40}, {520, 40}}, log);
    apply_entry_rules(rules, log, log.station, verdicts);
    std::vector<std::string> scored;
    scored.reserve(verdicts.size());
    for (const Verdict& v : verdicts) scored.push_back(std::string(status_name(v.status)) + " " + std::to_string(v.points));
    // The first period is worth 30 points and the best two 220, so the early QSOs are the ones
    // that drop out.
    EXPECT_EQ(scored, (std::vector<std::string>{"outside-hours 0", "outside-hours 0", "outside-hours 0", "confirmed 50",
                                                "confirmed 50", "confirmed 40", "confirmed 40", "confirmed 40"}));
    // Minutes after 14:00: 200 is 17:20, 230 is 17:50, 400 is 20:40 and 520 is 22:40. The words
    // "the best worked" tell the entrant which choice was made.
    EXPECT_EQ(verdicts[0].note, "outside this entrant's operating periods (3 hours in at most 2 periods; the best "
                                "worked: 2026-05-02 17:20 to 2026-05-02 17:50, 2026-05-02 20:40 to 2026-05-02 22:40 UTC)");

    // Everything inside 6 hours: the first periods, 0 to 100 and 300,
    // are worth all of it, as is 0 to 300; nothing is outside.
    ContestLog fits = entry("G4BBB", 144, "6H");
    fits.limit = TimeLimit{360, 2, 120, true};
    verdicts = judged_at({{0, 5}, {100, 5}, {300, 5}}, fits);
    apply_entry_rules(rules, fits, fits.station, verdicts);
    for (const Verdict& v : verdicts) EXPECT_EQ(v.status, QsoStatus::confirmed);

    // The first hours worth as much as a later hour: the first count.
    ContestLog tie = entry("G4CCC", 144, "6H");
    // 0 to 30 and 300 to 310 are both worth 20 points, and one period of an hour cannot hold both.
    tie.limit = TimeLimit{60, 1, 0, true};
    verdicts = judged_at({{0, 10}, {30, 10}, {300, 10}, {310, 10}}, tie);
    apply_entry_rules(rules, tie, tie.station, verdicts);
    EXPECT_EQ(verdicts[1].status, QsoStatus::confirmed);
    EXPECT_EQ(verdicts[2].status, QsoStatus::outside_hours);
    // Says "the first" although the limit asks for the best, because the first periods stand
    // unless others score more.
    EXPECT_EQ(verdicts[2].note, "outside this entrant's operating periods (1 hour in at most 1 period; the first "
                                "worked: 2026-05-02 14:00 to 2026-05-02 14:30 UTC)");
}

// Every way of choosing at most two periods among a few minutes, against
// the search.
TEST(BestPeriods, AsGoodAsEveryChoiceTried) {
    // The seed is fixed, so a build draws the same 300 rounds on each run and the round number in
    // a failure can be found again.
    unsigned seed = 35;
    const auto next = [&](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        // Uses the upper bits, since the low bits of such a generator repeat after few steps. The
        // result lies between 0 and range - 1.
        return static_cast<long>((seed >> 16) % range);
    };
    for (int round = 0; round < 300; ++round) {
        // 30 to 179 minutes, two periods, a pause of 1 to 120 minutes. A pause of at least 1 keeps
        // two periods from sharing a minute, which would count a QSO twice in points().
        const TimeLimit limit{static_cast<int>(30 + next(150)), 2, static_cast<int>(1 + next(120)), true};
        std::vector<std::pair<long, long>> qsos;
        // One to nine QSOs within 400 minutes, few enough to try every pair of periods. Two QSOs
        // may share a minute, and a QSO may be worth 0.
        for (long n = 0, count = 1 + next(9); n < count; ++n) qsos.emplace_back(next(400), next(20));
        std::vector<long> times;
        times.reserve(qsos.size());
        for (const auto& q : qsos) times.push_back(q.first);
        // std::unique removes neighbouring repeats only, so the minutes are sorted first.
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        // Sums over the QSOs and not over the distinct minutes, so several QSOs of one minute
        // count together. Both ends of a period are inside it.
        const auto points = [&](const std::vector<Period>& periods) {
            long sum = 0;
            for (const auto& [minute, p] : qsos)
                for (const Period& period : periods)
                    if (minute >= period.begin && minute <= period.end) sum += p;
            return sum;
        };
        long most = 0;
        // Trying QSO minutes as first and last is enough: a period that reaches beyond its outer
        // QSOs spends time and gains no points.
        for (std::size_t a = 0; a < times.size(); ++a)
            for (std::size_t b = a; b < times.size(); ++b) {
                if (times[b] - times[a] > limit.minutes) continue;
                most = std::max(most, points({{times[a], times[b]}}));
                // The second period starts at a later minute than the first ends; pause and total
                // time are then checked as the search must keep them.
                for (std::size_t c = b + 1; c < times.size(); ++c)
                    for (std::size_t d = c; d < times.size(); ++d)
                        if (times[c] - times[b] >= limit.pause &&
                            times[b] - times[a] + times[d] - times[c] <= limit.minutes)
                            most = std::max(most, points({{times[a], times[b]}, {times[c], times[d]}}));
            }
        const std::optional<std::vector<Period>> best = best_periods(limit, qsos);
        // Fatal, as the result is dereferenced next; a problem this small must not be refused.
        ASSERT_TRUE(best);
        ASSERT_LE(best->size(), 2u);
        long used = 0;
        for (std::size_t p = 0; p < best->size(); ++p) {
            used += (*best)[p].end - (*best)[p].begin;
            if (p > 0) {
                EXPECT_GE((*best)[p].begin - (*best)[p - 1].end, limit.pause) << round;
            }
        }
        EXPECT_LE(used, limit.minutes) << round;
        // Points are compared, not periods, since different choices can be worth the same. The
        // checks above make sure the points were not won by breaking the limit.
        EXPECT_EQ(points(*best), most) << round;
    }
}

// The search's bounds: a week's limit in 24 periods over a long log is
// refused beforehand, and the first periods count, said.
TEST(BestPeriods, PastItsBoundsTheFirstPeriodsCountSaid) {
    const TimeLimit week{10080, 24, 60, true};
    std::vector<long> minutes;
    std::vector<std::pair<long, long>> qsos;
    // 5000 QSOs two minutes apart, from 0 to 9998. They would fit into one period of 10080
    // minutes, so the refusal comes from the size of the search and not from the data.
    for (long m = 0; m < 5000; ++m) {
        minutes.push_back(m * 2);
        qsos.emplace_back(m * 2, 1);
    }
    EXPECT_FALSE(best_periods_searchable(week, minutes));
    // No value means the search was not done, unlike an empty list, which means no periods.
    EXPECT_FALSE(best_periods(week, qsos));
    // The usual limit over 720 QSO minutes, 0 to 1438, stays within the bounds.
    EXPECT_TRUE(best_periods_searchable(TimeLimit{360, 2, 120, true}, std::vector<long>(minutes.begin(), minutes.begin() + 720)));

    ContestRules rules;
    // Here the limit takes the full way, from the category to the log by way of apply_rules, where
    // the size of the search is judged.
    rules.categories.push_back(category("WEEK", {"W"}, {}, Total::band, week));
    std::vector<ContestLog> logs = {entry("OK1AAA", 144, "W")};
    for (const long m : minutes) {
        CheckQso qso;
        // The minute is the one field the decision needs; the others keep their defaults.
        qso.minute = static_cast<std::int32_t>(m);
        logs[0].station.qsos.push_back(qso);
    }
    const Applied applied = rules_on(rules, logs);
    EXPECT_TRUE(applied.flagged);
    EXPECT_NE(applied.said.find("OK1AAA.edi:1: too many QSO minutes (5000) for the exact search of the best operating "
                                "periods: the first periods worked count"),
              std::string::npos)
        << applied.said;
    ASSERT_TRUE(logs[0].limit);
    // Switching the flag off on the log makes the later scoring use the first periods without
    // trying the search again.
    EXPECT_FALSE(logs[0].limit->best);
}

}  // namespace

}  // namespace qrb::crosscheck
