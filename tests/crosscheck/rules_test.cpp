// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "edi/editime.h"
#include "tests/support/tempfolder.h"

namespace qrb::crosscheck {

namespace {

std::string shipped(const std::string& name) { return std::string(QRB_TEST_DATA) + "/../../doc/rules/" + name; }

// A rules file of the text, in a folder of its own (test::TempFolder).
class RulesFile {
public:
    explicit RulesFile(const std::string& text) : path_((folder_.path() / "contest.toml").string()) {
        std::ofstream(path_, std::ios::binary) << text;
    }
    const std::string& path() const { return path_; }

private:
    test::TempFolder folder_{"qrbrules"};
    std::string path_;
};

long minute(const char* day, const char* time) { return *edi::edi_minute(day, time); }

TEST(ContestRules, TheShippedFilesRead) {
    std::string problem;
    const std::optional<ContestRules> iaru = read_rules(shipped("iaru-r1-vhf.toml"), problem);
    ASSERT_TRUE(iaru) << problem;
    ASSERT_TRUE(iaru->matching.period);
    EXPECT_EQ(iaru->matching.period->begin, minute("260905", "1400"));
    EXPECT_EQ(iaru->matching.period->end, minute("260906", "1400"));
    ASSERT_EQ(iaru->bands.size(), 1u);
    EXPECT_EQ(iaru->bands[0].band, 144);
    ASSERT_EQ(iaru->categories.size(), 3u);
    EXPECT_EQ(iaru->categories[2].name, "6 HOURS");
    EXPECT_EQ(iaru->matching.identity, edi::CallIdentity::iaru);
    EXPECT_EQ(iaru->matching.serial, ExchangeRule::lose);
    EXPECT_EQ(iaru->matching.rule, scoring::Rule::iaru);

    const std::optional<ContestRules> uk = read_rules(shipped("uk-activity.toml"), problem);
    ASSERT_TRUE(uk) << problem;
    EXPECT_EQ(uk->matching.identity, edi::CallIdentity::distinct);
    EXPECT_EQ(uk->matching.rule, scoring::Rule::km);
    EXPECT_EQ(uk->scoring, Scoring::square_bonus);
    EXPECT_EQ(uk->square_bonus, 500);
    ASSERT_TRUE(uk->matching.period);
    EXPECT_EQ(uk->matching.period->end - uk->matching.period->begin, 150);
}

TEST(ContestRules, WhatAFileMaySay) {
    struct Case {
        const char* text;
        std::optional<long> start, end;
        int window;
        std::vector<BandRule> bands;
        std::vector<std::string> check_calls;
    };
    const Case cases[] = {
        {"", std::nullopt, std::nullopt, 10, {}, {}},
        // A date alone is the whole day; an offset is taken off.
        {"[period]\nstart = 2026-05-02\nend = 2026-05-03\n", minute("260502", "0000"), minute("260504", "0000"), 10,
         {}, {}},
        {"[period]\nstart = 2026-05-02T16:00:00+02:00\nend = 2026-05-02T18:30:00\n", minute("260502", "1400"),
         minute("260502", "1830"), 10, {}, {}},
        {"window = 5\n[bands]\n144 = 1\n\"70cm\" = 2\n1296 = 3\n", std::nullopt, std::nullopt, 5,
         {{144, 1}, {432, 2}, {1296, 3}}, {}},
        {"[check-logs]\ncalls = [\"g4xyz \", \" Pa/ON4ABC\"]\n", std::nullopt, std::nullopt, 10, {},
         {"G4XYZ", "PA/ON4ABC"}},
        // One section in a band table and a sum of bands (disjoint bands
        // may share it too); the older form beside the tables.
        {"[bands]\n144 = 1\n432 = 2\n[categories]\nSO = [\"SO\"]\n[categories.ALL]\nsections = [\"SO\", \"MB\"]\n"
         "total = \"sum\"\n[categories.LOW]\nsections = [\"MB\"]\nbands = [\"432\"]\n[categories.HIGH]\n"
         "sections = [\"MB\"]\nbands = [144]\n",
         std::nullopt, std::nullopt, 10, {{144, 1}, {432, 2}}, {}},
    };
    for (const Case& c : cases) {
        const RulesFile file(c.text);
        std::string problem;
        const std::optional<ContestRules> rules = read_rules(file.path(), problem);
        ASSERT_TRUE(rules) << c.text << problem;
        EXPECT_EQ(rules->matching.period.has_value(), c.start.has_value()) << c.text;
        if (rules->matching.period && c.start) {
            EXPECT_EQ(rules->matching.period->begin, *c.start) << c.text;
            EXPECT_EQ(rules->matching.period->end, *c.end) << c.text;
        }
        EXPECT_EQ(rules->matching.window, c.window) << c.text;
        ASSERT_EQ(rules->bands.size(), c.bands.size()) << c.text;
        for (std::size_t n = 0; n < c.bands.size(); ++n) {
            EXPECT_EQ(rules->bands[n].band, c.bands[n].band) << c.text;
            EXPECT_EQ(rules->bands[n].multiplier, c.bands[n].multiplier) << c.text;
        }
        EXPECT_EQ(rules->check_calls, c.check_calls) << c.text;
    }
}

TEST(ContestRules, CategoriesTimeLimitsUniquesAndRankedCalls) {
    std::string problem;
    const std::optional<ContestRules> iaru = read_rules(shipped("iaru-r1-vhf.toml"), problem);
    ASSERT_TRUE(iaru) << problem;
    const Category& six = iaru->categories[2];
    ASSERT_TRUE(six.limit);
    EXPECT_EQ(six.limit->minutes, 360);
    EXPECT_EQ(six.limit->periods, 2);
    EXPECT_EQ(six.limit->pause, 120);
    EXPECT_EQ(six.sections, (std::vector<std::string>{"6H", "6 HOURS", "SINGLE 6H", "6HOURS"}));
    EXPECT_FALSE(iaru->categories[0].limit);

    const std::optional<ContestRules> national = read_rules(shipped("national-championship.toml"), problem);
    ASSERT_TRUE(national) << problem;
    ASSERT_EQ(national->categories.size(), 2u);
    EXPECT_EQ(national->categories[0].total, Total::band);
    EXPECT_EQ(national->categories[1].total, Total::sum);
    EXPECT_EQ(national->categories[1].bands, (std::vector<int>{144, 432, 1296}));
    EXPECT_EQ(national->ranked_calls, (std::vector<std::string>{"OK*", "OL*"}));
    EXPECT_TRUE(national->count_uniques);

    const std::optional<ContestRules> activity = read_rules(shipped("national-activity.toml"), problem);
    ASSERT_TRUE(activity) << problem;
    EXPECT_FALSE(activity->count_uniques);

    const RulesFile own("[period]\nstart = 2026-05-02\nend = 2026-05-03\n[categories.EVENING]\nsections = [\"E\"]\n"
                        "[categories.EVENING.period]\nstart = 2026-05-02T18:00:00Z\nend = 2026-05-02T22:00:00Z\n");
    const std::optional<ContestRules> evening = read_rules(own.path(), problem);
    ASSERT_TRUE(evening) << problem;
    ASSERT_TRUE(evening->categories[0].period);
    EXPECT_EQ(evening->categories[0].period->begin, minute("260502", "1800"));
    EXPECT_EQ(evening->categories[0].period->end, minute("260502", "2200"));

    struct Match {
        const char* pattern;
        const char* call;
        bool matches;
    };
    const Match matches[] = {
        {"OK*", "OK1ABC", true}, {"OK*", "OK", true},          {"OK*", "DL/OK1ABC", false}, {"*/P", "OK1ABC/P", true},
        {"?K1*", "OK1A", true},  {"?K1*", "K1ABC", false},     {"OK1ABC", "OK1ABC", true},  {"OK1ABC", "OK1ABCD", false},
        {"*A*B*", "XAYBZ", true}, {"*A*B*", "XBYAZ", false},   {"*", "", true},
    };
    for (const Match& m : matches) EXPECT_EQ(call_matches(m.pattern, m.call), m.matches) << m.pattern << " " << m.call;
}

TEST(ContestRules, ABadFileIsRefusedAtItsLineAndColumn) {
    struct Case {
        const char* text;
        const char* place;  // LINE:COLUMN
        const char* what;
    };
    const Case cases[] = {
        {"nmae = \"x\"\n", "1:1", "unknown key 'nmae'"},
        {"[period]\nbegin = 2026-05-02\nend = 2026-05-03\n", "2:1", "unknown key 'begin'"},
        {"[scoring]\nsquare = \"bonus\"\n", "2:1", "unknown key 'square'"},
        {"[period]\nstart = 2026-05-03T14:00:00Z\nend = 2026-05-02T14:00:00Z\n", "3:7", "ends before it starts"},
        {"[period]\nstart = 2026-05-02T14:00:00Z\n", "1:1", "needs both start and end"},
        {"[period]\nstart = \"2026-05-02 14:00\"\nend = 2026-05-03\n", "2:9", "expected a date and time"},
        {"[period]\nstart = 1999-05-02\nend = 2026-05-03\n", "2:9", "the years 2000 to 2099"},
        {"[period]\nstart = 2026-05-02T14:00:30Z\nend = 2026-05-03\n", "2:9", "whole minute"},
        {"[period]\nstart = 2026-02-30\nend = 2026-05-03\n", "2:19", "day"},  // no such day: toml++ says it
        {"[bands]\n9 = 1\n", "2:1", "band '9' is no band qrbtally knows"},
        {"[bands]\n144 = 0\n", "2:7", "from 1 to 1000"},
        {"[bands]\n144 = 1\n\"2m\" = 2\n", "3:1", "band '2m' is given twice"},
        {"window = 2000\n", "1:10", "from 0 to 1440"},
        {"identity = \"rsgb\"\n", "1:12", "expected one of 'iaru', 'distinct'"},
        {"serial = true\n", "1:10", "expected one of 'lose', 'note'"},
        {"[categories]\nSINGLE = [\"SO\"]\nMULTI = [\"MO\", \"so\"]\n", "3:9", "PSect 'SO' is also in category"},
        {"[categories]\nSINGLE = [\"CHECK\"]\n", "2:10", "PSect 'CHECK' is also in the check logs"},
        {"name = \"x\n", "1:", ""},  // a TOML error, as toml++ words it
        {"bands = 3\n", "1:9", "expected a table"},
        // Categories as tables: a band the contest has not got, a time
        // limit out of range, a section two categories cannot both hold.
        {"[bands]\n144 = 1\n[categories.D]\nsections = [\"D\"]\nbands = [\"144\", \"432\"]\n", "5:17",
         "band 432 is no band of this contest's [bands]"},
        {"[categories.D]\nsections = [\"D\"]\nbands = [\"9cm\", \"9\"]\n", "3:17", "expected a band qrbtally knows"},
        {"[categories.D]\nsections = [\"D\"]\nbands = [144, \"2m\"]\n", "3:15", "a band given twice"},
        {"[categories.D]\nsections = [\"D\"]\ntotal = \"all\"\n", "3:9", "expected one of 'band', 'sum'"},
        {"[categories.D]\nbands = [\"144\"]\n", "1:1", "a category needs its sections"},
        {"[categories]\nD = []\n", "2:5", "a category no PSect enters"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 0\n", "3:9", "from 1 to 168"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 6\nperiods = 25\n", "4:11", "from 1 to 24"},
        {"[categories.6H]\nsections = [\"6H\"]\nperiods = 2\npause = 2\n", "1:1", "give hours too"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 6\nperiods = 2\n", "1:1", "needs the pause"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 6\npause = 2\n", "1:1", "give periods = 2 or more"},
        {"[period]\nstart = 2026-05-02T14:00:00Z\nend = 2026-05-03T14:00:00Z\n[categories.EVE]\nsections = [\"E\"]\n"
         "period = { start = 2026-05-02T18:00:00Z, end = 2026-05-03T18:00:00Z }\n",
         "6:10", "lies within the contest's [period]"},
        {"[categories]\nSO = [\"SO\"]\n[categories.ALL]\nsections = [\"SO\"]\n", "3:1",
         "PSect 'SO' is also in category 'SO', which ranks its bands alike"},
        {"[categories.SO]\nsections = [\"SO\"]\n[categories.6H]\nsections = [\"SO\"]\ntotal = \"sum\"\nhours = 6\n",
         "3:1", "whose period or hours differ"},
        {"uniques = \"some\"\n", "1:11", "expected one of 'count', 'none'"},
        {"[ranked]\ncalls = [\"OK*\", \"OK[1]*\"]\n", "2:17", "a call or a pattern of calls"},
    };
    for (const Case& c : cases) {
        const RulesFile file(c.text);
        std::string problem;
        EXPECT_FALSE(read_rules(file.path(), problem)) << c.text;
        const std::string place = file.path() + ":" + c.place;
        EXPECT_EQ(problem.substr(0, place.size()), place) << c.text << problem;
        EXPECT_NE(problem.find(c.what), std::string::npos) << c.text << problem;
    }
    std::string problem;
    EXPECT_FALSE(read_rules("/nonexistent/rules.toml", problem));
    EXPECT_EQ(problem, "/nonexistent/rules.toml: cannot be opened: No such file or directory");
    EXPECT_FALSE(read_rules("/dev/null", problem));
    EXPECT_EQ(problem, "/dev/null: is not a regular file");
}

}  // namespace

}  // namespace qrb::crosscheck
