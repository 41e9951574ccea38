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

TEST(ContestRules, TheProfileKeysSetHowMuchEvidenceReReadsALog) {
    const RulesFile file("[profile]\nqsos = 5\nlogs = 4\nclock = \"correct\"\n");
    std::string problem;
    const std::optional<ContestRules> rules = read_rules(file.path(), problem);
    ASSERT_TRUE(rules) << problem;
    EXPECT_EQ(rules->matching.profile_qsos, 5);
    EXPECT_EQ(rules->matching.profile_logs, 4);
    EXPECT_EQ(rules->matching.clock, ClockRule::correct);
    const ContestRules plain;
    EXPECT_EQ(plain.matching.profile_qsos, 3);
    EXPECT_EQ(plain.matching.profile_logs, 3);
    EXPECT_EQ(plain.matching.clock, ClockRule::lose);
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
        {"[profile]\nqsos = 1\n", "2:8", "expected a whole number of matched QSOs from 2 to 1000"},
        {"[profile]\nlogs = 1001\n", "2:8", "partner logs from 2 to 1000"},
        {"[profile]\nclock = \"shift\"\n", "2:9", "expected one of 'lose', 'correct'"},
        {"[profile]\nserials = 3\n", "2:1", "unknown key 'serials'"},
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
