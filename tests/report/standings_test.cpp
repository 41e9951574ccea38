// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/standings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrb::report {

namespace {

crosscheck::ContestLog contest_log(const std::string& call, int band, const std::string& section,
                                   const std::string& tname, const std::string& tdate) {
    crosscheck::ContestLog log;
    log.station.call = call;
    log.station.band = band;
    log.station.locator = "IO91WM";
    long line = 1;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"TName", tname}, {"TDate", tdate},
                                     {"PSect", section}})
        if (!value.empty()) log.header.fields.push_back({line++, key, value});
    return log;
}

// One QSO per log, scoring `points`.
std::vector<std::vector<crosscheck::Verdict>> scoring(const std::vector<long>& points) {
    std::vector<std::vector<crosscheck::Verdict>> all;
    all.reserve(points.size());
    for (const long p : points) all.push_back({{crosscheck::QsoStatus::confirmed, p, p - 1, ""}});
    return all;
}

TEST(Standings, RankedWithinBandAndSectionCheckLogsApart) {
    std::vector<crosscheck::ContestLog> logs = {
        contest_log("G4AAA", 144, "single", "May Contest", "20260502;20260503"),
        contest_log("G4BBB", 144, "MULTI", "May Contest", "20260502;20260503"),
        contest_log("G4CCC", 144, "Single", "", ""),
        contest_log("G4DDD", 144, "Check log", "may contest", ""),
        contest_log("G4EEE", 432, "single", "", ""),
        contest_log("G4FFF", 144, "", "", ""),
    };
    for (crosscheck::ContestLog& log : logs) log.station.qsos.resize(1);
    std::vector<std::vector<crosscheck::Verdict>> verdicts = scoring({300, 100, 500, 900, 50, 10});
    // QSOs that score nothing do not count as checked: lost, or not measured.
    verdicts[0].push_back({crosscheck::QsoStatus::not_in_log, 0, 30, ""});
    verdicts[0].push_back({crosscheck::QsoStatus::unique, 0, {}, "no locator logged"});
    logs[0].station.qsos.resize(3);
    const Standings s = standings(logs, verdicts, {});
    EXPECT_EQ(s.contest, "May Contest");
    EXPECT_EQ(s.period, "2026-05-02 to 2026-05-03");
    const struct {
        std::string call, category;
        long rank;
        bool check;
    } expected[] = {
        {"G4FFF", "", 1, false},      {"G4BBB", "MULTI", 1, false}, {"G4CCC", "SINGLE", 1, false},
        {"G4AAA", "SINGLE", 2, false}, {"G4DDD", "CHECK LOG", 0, true}, {"G4EEE", "SINGLE", 1, false},
    };
    ASSERT_EQ(s.entries.size(), std::size(expected));
    for (std::size_t n = 0; n < s.entries.size(); ++n) {
        const Entry& entry = s.entries[n];
        EXPECT_EQ(logs[entry.tally.log].station.call, expected[n].call) << n;
        EXPECT_EQ(entry.category, expected[n].category) << n;
        EXPECT_EQ(entry.rank, expected[n].rank) << n;
        EXPECT_EQ(entry.check_log, expected[n].check) << n;
        EXPECT_EQ(entry.kept, 1);
    }
    EXPECT_EQ(page_path(s.entries[0]), "144/G4FFF.html");
    EXPECT_EQ(map_path(s.entries[5]), "432/G4EEE.svg");
}

TEST(Standings, GivenNamePeriodAndCategoriesComeFirst) {
    std::vector<crosscheck::ContestLog> logs = {contest_log("G4AAA", 144, "SINGLE", "May Contest", "20260502;20260503"),
                                                contest_log("G4BBB", 144, "SINGLE", "", "")};
    ReportSettings settings;
    settings.contest = "The Club's May Contest";
    settings.period = "2 and 3 May";
    settings.categories = {"", "6 hours"};
    const Standings s = standings(logs, scoring({10, 20}), settings);
    EXPECT_EQ(s.contest, "The Club's May Contest");
    EXPECT_EQ(s.period, "2 and 3 May");
    ASSERT_EQ(s.entries.size(), 2U);
    EXPECT_EQ(s.entries[0].category, "6 HOURS");
    EXPECT_EQ(s.entries[1].category, "SINGLE");
}

TEST(PeriodOf, TwoDatesOrTheTextAsItStands) {
    const struct {
        std::string tdate, period;
    } cases[] = {{"20260502;20260503", "2026-05-02 to 2026-05-03"},
                 {"20260502;20260502", "2026-05-02"},
                 {"20260502", "2026-05-02"},
                 {"2 May 2026", "2 May 2026"},
                 {"20260502;tomorrow", "20260502;tomorrow"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(period_of(c.tdate), c.period) << c.tdate;
}

}  // namespace

}  // namespace qrb::report
