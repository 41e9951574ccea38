// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/standings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edi/editime.h"

namespace qrb::report {

namespace {

// Checks how standings() turns contest logs and their verdicts into ranked entries, a contest name
// and a period. contest_log() builds the logs and scoring() the verdicts, one list per log; the
// two are paired by index, so a test that adds a verdict also grows that log's QSOs. Entries come
// back in a new order, and tally.log leads from each to its log. Name and period are expected from
// the rules where these give them, else from the logs' own headers.
crosscheck::ContestLog contest_log(const std::string& call, int band, const std::string& category, bool check,
                                   const std::string& tname, const std::string& tdate) {
    crosscheck::ContestLog log;
    log.station.call = call;
    log.station.band = band;
    log.station.locator = "IO91WM";
    log.station.tdate = tdate;
    log.station.qsos.resize(1);
    log.category = category;
    log.check_log = check;
    // An empty name leaves the field out altogether, rather than adding one with no value.
    if (!tname.empty()) log.header.fields.push_back({1, "TName", tname});
    return log;
}

// One QSO per log, scoring `points`.
std::vector<std::vector<crosscheck::Verdict>> scoring(const std::vector<long>& points) {
    std::vector<std::vector<crosscheck::Verdict>> all;
    all.reserve(points.size());
    // The third value is the distance, one less than the points: 10 points stand for 9 km.
    for (const long p : points) all.push_back({{crosscheck::QsoStatus::confirmed, p, p - 1, ""}});
    return all;
}

TEST(Standings, RankedAsTheSummaryWithinBandAndCategoryCheckLogsApart) {
    std::vector<crosscheck::ContestLog> logs = {
        contest_log("G4AAA", 144, "SINGLE", false, "May Contest", "20260502;20260503"),
        contest_log("G4BBB", 144, "MULTI", false, "May Contest", "20260502;20260503"),
        contest_log("G4CCC", 144, "SINGLE", false, "", ""),
        contest_log("G4DDD", 144, "SINGLE", true, "may contest", ""),
        contest_log("G4EEE", 432, "SINGLE", false, "", ""),
        contest_log("G4FFF", 144, "", false, "", ""),
    };
    // Multiplies the log's points, so 100 becomes the 1000 expected below.
    logs[1].multiplier = 10;
    std::vector<std::vector<crosscheck::Verdict>> verdicts = scoring({300, 100, 500, 900, 50, 10});
    // QSOs that score nothing do not count as checked: lost, or not measured.
    verdicts[0].push_back({crosscheck::QsoStatus::not_in_log, 0, 30, ""});
    verdicts[0].push_back({crosscheck::QsoStatus::unique, 0, {}, "no locator logged"});
    // One QSO from the helper and the two added above, to match three verdicts.
    logs[0].station.qsos.resize(3);
    // A unique QSO scores and is kept, not lost. Of two QSOs equally far,
    // the first in the log is the ODX.
    verdicts[4][0].status = crosscheck::QsoStatus::unique;
    // 49 km ties with the first QSO, whose 50 points gave it 50 - 1. The points add up to 90.
    verdicts[4].push_back({crosscheck::QsoStatus::confirmed, 40, 49, ""});
    logs[4].station.qsos.resize(2);
    const Standings s = standings({}, logs, verdicts);
    EXPECT_EQ(s.contest, "May Contest");
    EXPECT_EQ(s.period, "2026-05-02 to 2026-05-03");
    // In the order expected back: by band, then category with the empty one first, then falling
    // score. Ranks restart in each category, and a check log follows its band's ranked logs with
    // rank 0, even with 900 points.
    const struct {
        std::string call;
        long rank, checked, kept;
        std::size_t odx;
    } expected[] = {
        {"G4FFF", 1, 10, 1, 0},  {"G4BBB", 1, 1000, 1, 0}, {"G4CCC", 1, 500, 1, 0},
        {"G4AAA", 2, 300, 1, 0}, {"G4DDD", 0, 900, 1, 0},  {"G4EEE", 1, 90, 2, 0},
    };
    // Must stop the test on a mismatch, since the loop and the path checks index by this size.
    ASSERT_EQ(s.entries.size(), std::size(expected));
    for (std::size_t n = 0; n < s.entries.size(); ++n) {
        const Entry& entry = s.entries[n];
        EXPECT_EQ(logs[entry.tally.log].station.call, expected[n].call) << n;
        EXPECT_EQ(entry.tally.rank, expected[n].rank) << n;
        EXPECT_EQ(entry.tally.checked, expected[n].checked) << n;
        EXPECT_EQ(entry.tally.kept, expected[n].kept) << n;
        EXPECT_EQ(entry.tally.odx, expected[n].odx) << n;
    }
    EXPECT_EQ(page_path(s.entries[0]), "144/G4FFF.html");
    EXPECT_EQ(map_path(s.entries[5]), "432/G4EEE.svg");
}

TEST(Standings, TheRulesNameAndPeriodComeFirst) {
    const std::vector<crosscheck::ContestLog> logs = {
        contest_log("G4AAA", 144, "SINGLE", false, "May Contest", "20260502;20260503")};
    crosscheck::ContestRules rules;
    rules.name = "The Club's May Contest";
    const long start = *edi::edi_minute("20260502", "1400");
    // Counted in minutes, so adding 1440 ends the period at the same time the next day.
    rules.matching.period = crosscheck::Period{start, start + 1440};
    const Standings s = standings(rules, logs, scoring({10}));
    EXPECT_EQ(s.contest, "The Club's May Contest");
    EXPECT_EQ(s.period, "2026-05-02 14:00 to 2026-05-03 14:00 UTC");
    // No rules and no TDate: no period to give.
    EXPECT_EQ(standings({}, {contest_log("G4AAA", 144, "", false, "", "")}, scoring({10})).period, "");
    // A contest of one day is that day.
    EXPECT_EQ(standings({}, {contest_log("G4AAA", 144, "", false, "", "20260502;20260502")}, scoring({10})).period,
              "2026-05-02");
}

}  // namespace

}  // namespace qrb::report
