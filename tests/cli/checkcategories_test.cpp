// SPDX-License-Identifier: GPL-3.0-or-later
// The example rules files of doc/rules on small contests made by hand,
// their ranks and scores worked out here from the distances.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/check.h"
#include "tests/support/checkrows.h"
#include "tests/support/commandrun.h"
#include "tests/support/handcontests.h"
#include "tests/support/tempfolder.h"

namespace qrb::cli {

namespace {

using Row = test::Row;
using test::qso;
using test::a;
using test::b;
using test::c;
using test::d;

std::string shipped(const std::string& name) { return std::string(QRB_TEST_DATA) + "/../../doc/rules/" + name; }

test::CommandRun check(std::vector<std::string> words, const std::string& input) {
    return test::run_command(check_command, std::move(words), input);
}

// "rank band category log checked" of each summary row.
std::vector<std::string> standing(const std::vector<Row>& summary) {
    std::vector<std::string> lines;
    lines.reserve(summary.size());
    for (const Row& row : summary)
        lines.push_back(row.at("rank") + " " + row.at("band") + " " + row.at("category") + " " + row.at("log") + " " +
                        row.at("checked"));
    return lines;
}

TEST(ExampleRules, ANationalChampionshipRanksEachBandAndTheSumOfTheBands) {
    const std::string contest = test::national_contest();
    const test::CommandRun run = check({"--rules", shipped("national-championship.toml"), "--summary", "-"}, contest);
    EXPECT_EQ(run.status, 0) << run.err;
    // 144 MHz x1: OK1AAA 16 + 143 + 31 = 190, OK1DDD 31 + 0 = 31; OK1BBB,
    // a multi-band entrant, 16 + 155 = 171, ranked only in the sum; DL1CCC
    // is no station of the country: checked, never ranked, and it confirms
    // OK1AAA's and OK1BBB's QSOs all the same (298 = 143 + 155).
    // 432 MHz x2: 16 x 2 = 32 each. 1296 MHz x4: OK1BBB 16 x 4 = 64.
    // All bands: OK1BBB 171 + 32 + 64 = 267, OK1AAA 190 + 32 = 222,
    // OK1DDD 31.
    EXPECT_EQ(standing(test::rows(run.out)),
              (std::vector<std::string>{
                  "1 144 SINGLE OK1AAA 190", "2 144 SINGLE OK1DDD 31", " 144 ALL BANDS OK1BBB 171",
                  " 144 check log DL1CCC 298", "1 432 SINGLE OK1AAA 32", " 432 ALL BANDS OK1BBB 32",
                  " 1296 ALL BANDS OK1BBB 64", "1 144+432+1296 ALL BANDS OK1BBB 267", "2 144+432 ALL BANDS OK1AAA 222",
                  "3 144 ALL BANDS OK1DDD 31"}));
    const std::vector<Row> summary = test::rows(run.out);
    EXPECT_EQ(summary[7].at("note"), "the sum of 144 MHz 171 + 432 MHz 32 + 1296 MHz 64");
    EXPECT_EQ(summary[7].at("qsos"), "4");
    EXPECT_EQ(summary[7].at("unique"), "1");
    EXPECT_EQ(summary[7].at("odx"), "DL1CCC");
}

TEST(ExampleRules, TheSiteShowsTheSumsBesideTheBandsAndEachEntrantsBands) {
    const test::TempFolder folder("qrbsums");
    const std::filesystem::path site = folder.path() / "site";
    const test::CommandRun run = check(
        {"--rules", shipped("national-championship.toml"), "--report", site.string(), "-"}, test::national_contest());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string index = test::file_bytes(site / "index.html");
    // The band tables, then the sum's: OK1BBB, ranked only there, in no band table.
    const std::size_t sums = index.find("<h2>All bands, ALL BANDS (the sum of the bands)</h2>");
    ASSERT_NE(sums, std::string::npos);
    EXPECT_LT(index.find("<h2>144 MHz, SINGLE</h2>"), sums);
    EXPECT_EQ(index.find("144/OK1BBB.html"), index.find("144/OK1BBB.html", sums));
    EXPECT_NE(index.find("<a href=\"entrant/OK1BBB.html\">OK1BBB</a></td><td>JO70CC</td><td>"
                         "<a href=\"144/OK1BBB.html\">144 MHz: 171</a>, <a href=\"432/OK1BBB.html\">432 MHz: 32</a>, "
                         "<a href=\"1296/OK1BBB.html\">1296 MHz: 64</a></td><td class=\"n\">267</td>",
                         sums),
              std::string::npos)
        << index.substr(sums);
    // The entrant's page: every band with its score, each linked to its page.
    const std::string entrant = test::file_bytes(site / "entrant" / "OK1AAA.html");
    EXPECT_NE(entrant.find("<a href=\"../144/OK1AAA.html\">144 MHz</a>"), std::string::npos);
    EXPECT_NE(entrant.find("<a href=\"../432/OK1AAA.html\">432 MHz</a>"), std::string::npos);
    EXPECT_NE(entrant.find("<td>1</td><td class=\"n\">3</td><td class=\"n\">3</td><td></td><td class=\"n\">1</td>"
                           "<td class=\"n\">190</td>"),
              std::string::npos)
        << entrant;
    EXPECT_NE(entrant.find("ALL BANDS (144+432 MHz): rank 2, 222 points"), std::string::npos);
    EXPECT_NE(test::file_bytes(site / "144" / "OK1AAA.html").find("<a href=\"../entrant/OK1AAA.html\">"),
              std::string::npos);
    // A station of one band in no sum has its band's page alone.
    EXPECT_FALSE(std::filesystem::exists(site / "entrant" / "DL1CCC.html"));
    EXPECT_EQ(test::file_bytes(site / "144" / "DL1CCC.html").find("entrant/"), std::string::npos);
    // The UBN report of every band in one text: OK1DDD's not-in-log on 144.
    const std::string text = test::file_bytes(site / "entrant" / "OK1DDD.txt");
    EXPECT_NE(text.find("==== OK1DDD, 144 MHz ===="), std::string::npos) << text;
    EXPECT_NE(text.find("OK1BBB JO70CC nr 001: not-in-log"), std::string::npos) << text;
    const std::string csv = test::file_bytes(site / "results.csv");
    EXPECT_NE(csv.find("\r\n144+432+1296,ALL BANDS,1,OK1BBB,JO70CC,4,"), std::string::npos) << csv;
}

TEST(ExampleRules, AnIaruContestKeepsASixHourEntrantToItsFirstSixHours) {
    const std::string day = "260905";
    const std::string contest =
        test::edi_log("OK1AAA", "SINGLE", "144 MHz", a,
                      {qso(day, "1400", "OK1BBB", b), qso(day, "1500", "DL1CCC", c), qso(day, "1510", "OK1DDD", d)}) +
        // Two periods: 14:00 to 17:00 (its gaps of 1.5 hours are operating
        // time), a pause of 2.5 hours, then 19:30 to 22:30; the six hours
        // are used up at 22:30, so the QSO at 22:31 and the one of the next
        // morning (a third period) are outside.
        test::edi_log("OK1BBB", "6H", "144 MHz", b,
                      {qso(day, "1400", "OK1AAA", a), qso(day, "1530", "OK2WWW", d), qso(day, "1700", "DL1CCC", c),
                       qso(day, "1930", "OK1DDD", d), qso(day, "2100", "OK2VVV", a), qso(day, "2230", "OK2ZZZ", c),
                       qso(day, "2231", "OK2YYY", d), qso("260906", "0800", "OK2XXX", a)}) +
        test::edi_log("DL1CCC", "SINGLE", "144 MHz", c, {qso(day, "1500", "OK1AAA", a), qso(day, "1700", "OK1BBB", b)}) +
        test::edi_log("OK1DDD", "MULTI", "144 MHz", d, {qso(day, "1510", "OK1AAA", a), qso(day, "1930", "OK1BBB", b)});
    const std::string rules = shipped("iaru-r1-vhf.toml");
    const test::CommandRun run = check({"--rules", rules, "-"}, contest);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> six_hours;
    for (const Row& row : test::rows(run.out))
        if (row.at("log") == "OK1BBB") six_hours.push_back(row.at("status") + " " + row.at("points"));
    // The OK2 stations sent no log: unique, and scored as the logs at
    // their locators (OK2ZZZ at JO60AA 155 points like DL1CCC).
    EXPECT_EQ(six_hours, (std::vector<std::string>{"confirmed 16", "unique 16", "confirmed 155", "confirmed 16",
                                                   "unique 16", "unique 155", "outside-hours 0", "outside-hours 0"}));
    const std::vector<Row> qsos = test::rows(run.out);
    const auto outside = std::find_if(qsos.begin(), qsos.end(), [](const Row& row) { return row.at("call") == "OK2YYY"; });
    ASSERT_NE(outside, qsos.end());
    EXPECT_EQ(outside->at("note"), "outside this entrant's operating periods (6 hours in at most 2 periods; the first "
                                   "worked: 2026-09-05 14:00 to 2026-09-05 17:00, 2026-09-05 19:30 to 2026-09-05 22:30 UTC)");

    // 6 HOURS: OK1BBB 16 + 16 + 155 + 16 + 16 + 155 = 374. MULTI: OK1DDD 31 + 16 =
    // 47. SINGLE: DL1CCC 143 + 155 = 298 before OK1AAA 16 + 143 + 31 = 190.
    const test::CommandRun ranked = check({"--rules", rules, "--summary", "-"}, contest);
    EXPECT_EQ(standing(test::rows(ranked.out)),
              (std::vector<std::string>{"1 144 6 HOURS OK1BBB 374", "1 144 MULTI OK1DDD 47", "1 144 SINGLE DL1CCC 298",
                                        "2 144 SINGLE OK1AAA 190"}));

    // counted = "best": no set beats the first periods' 374 in 6 QSOs. Both
    // 155s in one period (17:00 to 22:31, 331 minutes, 358) leave room for
    // one QSO of 16 only, 14:00 or 08:00: 374. Apart, the first ends by
    // 17:00 and the second starts 19:30 at the earliest: 14:00-17:00 with
    // 19:30-22:30, or 15:30-17:00 with 19:30-22:31, 374 each in 6 QSOs.
    // So the first periods count, as under "first".
    const test::TempFolder folder("qrbrules");
    const std::string best = (folder.path() / "best.toml").string();
    std::string text = test::file_bytes(rules);
    text.replace(text.find("pause = 2\n"), 10, "pause = 2\ncounted = \"best\"\n");
    std::ofstream(best) << text;
    const test::CommandRun counted = check({"--rules", best, "-"}, contest);
    EXPECT_EQ(counted.status, 0) << counted.err;
    EXPECT_EQ(counted.out, run.out);
}

TEST(ExampleRules, AContestThatCountsNoUniques) {
    const std::string day = "260616";
    const std::string contest =
        test::edi_log("OK1AAA", "OPEN", "144 MHz", a, {qso(day, "1800", "OK1BBB", b), qso(day, "1810", "OK2ZZZ", c)}) +
        test::edi_log("OK1BBB", "OPEN", "144 MHz", b, {qso(day, "1800", "OK1AAA", a), qso(day, "1820", "DL1CCC", c)}) +
        test::edi_log("DL1CCC", "OPEN", "144 MHz", c, {qso(day, "1820", "OK1BBB", b)});
    const std::string rules = shipped("national-activity.toml");
    const test::CommandRun run = check({"--rules", rules, "-"}, contest);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<Row> qsos = test::rows(run.out);
    ASSERT_EQ(qsos.size(), 5u);
    EXPECT_EQ(qsos[1].at("status") + " " + qsos[1].at("points") + " " + qsos[1].at("note"),
              "unique 0 a QSO with a station that sent no log does not count in this contest");
    // OK1AAA 16 + 0, OK1BBB 16 + 155 = 171, DL1CCC 155.
    EXPECT_EQ(standing(test::rows(check({"--rules", rules, "--summary", "-"}, contest).out)),
              (std::vector<std::string>{"1 144 OPEN OK1BBB 171", "2 144 OPEN DL1CCC 155", "3 144 OPEN OK1AAA 16"}));

    // Counted, OK2ZZZ's 143 points put OK1AAA (159) before DL1CCC.
    const test::TempFolder folder("qrbrules");
    const std::string counting = (folder.path() / "count.toml").string();
    std::string text = test::file_bytes(rules);
    text.replace(text.find("uniques = \"none\""), 16, "uniques = \"count\"");
    std::ofstream(counting) << text;
    EXPECT_EQ(standing(test::rows(check({"--rules", counting, "--summary", "-"}, contest).out)),
              (std::vector<std::string>{"1 144 OPEN OK1BBB 171", "2 144 OPEN OK1AAA 159", "3 144 OPEN DL1CCC 155"}));
}

}  // namespace

}  // namespace qrb::cli
