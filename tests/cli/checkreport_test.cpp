// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check.h"
#include "report/statuses.h"
#include "tests/report/mapdrawing.h"
#include "tests/support/commandrun.h"
#include "tests/support/checkrows.h"
#include "tests/support/scoresteps.h"
#include "tests/support/tempfolder.h"

namespace qrb::cli {

namespace {

namespace fs = std::filesystem;

// The folder of sample logs most tests hand to check as one argument. Tests that need exact
// figures or faults write their own logs under root_ instead.
std::string fixtures() { return std::string(QRB_TEST_DATA) + "/check"; }

// Shorthand for a page's whole content, so that tests can search it for exact pieces of HTML, CSV
// or plain text.
std::string read(const fs::path& path) { return test::file_bytes(path); }

// Gives each test its own temporary folder with a path for the site in it. Nothing creates the
// site beforehand: check has to make it, and UsageOfTheOption relies on its absence to show that a
// refused run wrote nothing. Logs and rules a test writes go beside the site, in root_.
class CheckReport : public ::testing::Test {
protected:
    // Puts --report and the site's path before the caller's words, so a test names only its rules
    // and logs. The words are taken by value, so a test can pass the same list again for a second
    // run. Every call in a test writes to the same site, which is how reruns are tested.
    test::CommandRun check(std::vector<std::string> words) {
        words.insert(words.begin(), {"--report", site_.string()});
        return test::run_command(check_command, std::move(words));
    }

    // Every file under the folder, by its path from there.
    static std::set<std::string> files_under(const fs::path& dir) {
        // Directories are left out, so an empty folder would not show here. The set makes a lookup
        // by relative path, such as 144/G4AAA.html, independent of the order in which the folder
        // is walked.
        std::set<std::string> all;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (!entry.is_directory()) all.insert(fs::relative(entry.path(), dir).string());
        return all;
    }

    // These three must stay in this order: members are initialised as declared, root_ is read from
    // folder_, and site_ is built from root_.
    test::TempFolder folder_{"qrbreport"};
    fs::path root_ = folder_.path();
    fs::path site_ = root_ / "site";
};

TEST_F(CheckReport, WritesTheSiteAndNothingOnStandardOutput) {
    // The report goes to files alone; the tab-separated rows a plain run prints must not appear as
    // well.
    const test::CommandRun run = check({fixtures()});
    EXPECT_EQ(run.out, "");
    const std::set<std::string> files = files_under(site_);
    // Only asks that these files are there, so a further file in the site does not break the test.
    // One band's page is asked for in all three forms, HTML, map and text.
    for (const char* name : {"index.html", "results.csv", "144/G4AAA.html", "144/G4AAA.svg", "144/G4AAA.txt",
                             "144/SM5HHH.html", "432/G4AAA.html", ".qrbtally-site"})
        EXPECT_TRUE(files.contains(name)) << name;
    const std::string index = read(site_ / "index.html");
    EXPECT_NE(index.find("<title>Club Test</title>"), std::string::npos);
    EXPECT_NE(index.find("2026-05-02 to 2026-05-03"), std::string::npos);
    EXPECT_NE(index.find("<a href=\"144/G4AAA.html\">G4AAA</a>"), std::string::npos);
    // The headings are taken from status_looks() and not listed here, so a status added there must
    // also get its column in the index.
    for (const report::StatusLook& look : report::status_looks())
        EXPECT_NE(index.find(std::string("<th scope=\"col\">") + look.name + "</th>"), std::string::npos) << look.name;
    const std::string page = read(site_ / "144" / "G4AAA.html");
    EXPECT_NE(page.find("<title>G4AAA, 144 MHz"), std::string::npos);
    EXPECT_NE(page.find("src=\"G4AAA.svg\""), std::string::npos);
    // The repeat of G4BBB lost its points: listed, with why.
    EXPECT_NE(page.find("repeats line 10"), std::string::npos);
    // Confirmed at its claim or above: not a QSO that lost points, though
    // its note names the record that confirmed it.
    const std::string ubn = read(site_ / "144" / "G4AAA.txt");
    // Confirmed, yet 120 points short of its claim, so this QSO belongs among those that cost
    // points.
    EXPECT_NE(ubn.find("OZ1GGG JO55AA nr 003: confirmed, points 900 -> 780"), std::string::npos);
    // What cost points comes first, by status, counted.
    EXPECT_NE(ubn.find("6 QSOs cost points: 1 confirmed, 1 not-in-log, 1 busted-call, 1 wrong-locator, 1 dupe, "
                       "1 error.\n"),
              std::string::npos)
        << ubn;
    // Each search starts where the last one matched, so the groups have to follow one another in
    // this order. An entry found only before its heading would fail, which a plain search of the
    // whole text would miss.
    std::size_t at = ubn.find("QSOs that cost points (times UTC):\n");
    for (const char* group : {"  confirmed:\n", "OZ1GGG", "  not-in-log:\n", "DL1CCC", "  busted-call:\n", "F6DDE",
                              "  wrong-locator:\n", "  dupe:\n", "  error:\n"}) {
        // Stops at the first piece not found; going on from there would only repeat the failure
        // for every later group.
        ASSERT_NE(at, std::string::npos) << group;
        at = ubn.find(group, at);
        EXPECT_NE(at, std::string::npos) << group << " in order in\n" << ubn;
    }
    EXPECT_NE(page.find("<tbody>\n<tr><th scope=\"rowgroup\" colspan=\"12\">"), std::string::npos);
    EXPECT_NE(page.find("not-in-log (1)</th></tr>"), std::string::npos);
    // The first QSO with G4BBB stands at its claim and must not be listed. The time is part of the
    // search because the later repeat of the same call is rightly listed as a dupe.
    EXPECT_EQ(ubn.find("14:10 G4BBB"), std::string::npos);
    // The header names this station once as the best DX. The search starts 16 characters on, 8 for
    // the words before the call and 8 for the call itself, so that only a second mention, in the
    // list of QSOs, fails.
    EXPECT_EQ(ubn.find("SM5HHH/P", ubn.find("Best DX SM5HHH/P") + 16), std::string::npos);
    const std::string csv = read(site_ / "results.csv");
    // The header row is cut at the first CR LF, which also holds the file to that line ending. The
    // order of the columns is fixed here, and the comparison with --summary further down counts on
    // band, category, rank and call being the first four.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "band,category,rank,call,locator,qsos,confirmed,not-in-log,busted-call,wrong-locator,unique,dupe,error,"
              "wrong-serial,wrong-report,time-mismatch,out-of-period,outside-hours,claimed,checked,odx,odxkm,"
              "qsoschecked,section,points,squares,multiplier,note");
}

// The UBN report gives every time as a date and a UTC time, its own
// columns and the record a reason names alike; a time that is none is
// shown as logged.
TEST_F(CheckReport, TimesReadAsDatesAndUtcTimes) {
    // Month 13, day 99 and the times 25:99 and 26:00 are no date or time, so the report has
    // nothing to convert and must show the digits as they stand in the log.
    const fs::path late = root_ / "g4zzz.edi";
    // And a QSO logged without serials: the report names none.
    std::ofstream(late) << "[REG1TEST;1]\nPCall=G4ZZZ\nPWWLo=IO91AA\nPBand=144 MHz\n[QSORecords;2]\n"
                           "261399;2599;G4AAA;1;59;001;59;005;;IO91WM;10;;N;N;\n"
                           "261399;2600;DL1CCC;1;59;;59;;;JO31AA;10;;N;N;\n[END;]\n";
    // Status 0 or 1 both leave a written site, and the test goes on. Status 2 is the one
    // UsageOfTheOption gets for a run that is refused.
    ASSERT_LE(check({fixtures(), late.string()}).status, 1);
    const std::string text = read(site_ / "144" / "G4AAA.txt");
    for (const char* shown : {"2026-05-02 14:20 DL1CCC JO31AA nr 007: not-in-log",
                              "the call is F6DDD: F6DDD line 10: 2026-05-02 14:31, G4AAA",
                              "    F6DDD logged: 2026-05-02 14:31 nr 004 IO91WM", "(times UTC)"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    const std::string page = read(site_ / "144" / "G4AAA.html");
    // The page splits the time and the call into cells of their own, so the text report's wording
    // cannot be searched for here.
    EXPECT_NE(page.find("<td data-label=\"Time (UTC)\">2026-05-02 14:20</td><td data-label=\"Call\">DL1CCC</td>"),
              std::string::npos);
    // The other station's time has its own column and must go through the same conversion as the
    // entrant's own.
    EXPECT_NE(page.find("<td class=\"other\" data-label=\"Their time (UTC)\">2026-05-03 00:04</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<th scope=\"col\">Time (UTC)</th>"), std::string::npos);
    // The record that decided a verdict links the other station's page.
    EXPECT_NE(page.find("the call is F6DDD: <a href=\"../144/F6DDD.html\">F6DDD line 10: 2026-05-02 14:31, G4AAA, sent "
                        "59 004, JN18AA</a>"),
              std::string::npos);
    // The raw six-digit dates of both contest days must be gone from the text and the page alike.
    // One left over would mean a place that prints the logged field without converting it.
    for (const std::string& shown : {text, page}) {
        EXPECT_EQ(shown.find("260502"), std::string::npos);
        EXPECT_EQ(shown.find("260503"), std::string::npos);
    }
    // The first record received serial 005 and shows it; the second has that field empty, so its
    // line must go straight from the locator to the colon, without a bare "nr".
    const std::string unserialled = read(site_ / "144" / "G4ZZZ.txt");
    EXPECT_NE(unserialled.find("\n261399 2599 G4AAA IO91WM nr 005: not-in-log"), std::string::npos);
    EXPECT_NE(unserialled.find("\n261399 2600 DL1CCC JO31AA: not-in-log"), std::string::npos) << unserialled;
    EXPECT_EQ(unserialled.find("nr :"), std::string::npos);
}

// A confirmed QSO is listed where its note says more than which record
// confirmed it: a serial or report miscopied that cost nothing.
TEST_F(CheckReport, AConfirmedQsoWithAFaultThatCostNothingIsListed) {
    // Writes a one-band log named after its call and returns the path for the command line. The
    // number in the QSORecords header is counted from the line breaks in the records, so each
    // record passed in must end with one.
    const auto log = [&](const std::string& call, const std::string& locator, const std::string& records) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any run reads it. The rules and logs written elsewhere in these tests
        // rely on the same thing.
        std::ofstream(root_ / (call + ".edi")) << "[REG1TEST;1]\nTDate=20260502;20260502\nPCall=" << call
                                               << "\nPWWLo=" << locator << "\nPBand=144 MHz\n[QSORecords;"
                                               << std::count(records.begin(), records.end(), '\n') << "]\n"
                                               << records << "[END;]\n";
        return (root_ / (call + ".edi")).string();
    };
    // The order matters further down: logs[2] is PA3EEE's file, which is written again with a
    // higher claim. Each of the three stations G4AAA works has sent a log, so each of its QSOs has
    // a record to be compared with.
    const std::vector<std::string> logs = {
        log("G4AAA", "IO91WM",
            "260502;1410;G4BBB;1;59;001;59;007;;JO01AA;;;N;N;\n"    // G4BBB sent 005
            "260502;1420;PA3EEE;1;59;002;59;001;;JO22AA;;;N;N;\n"   // all as sent
            "260502;1430;F6DDD;1;59;003;57;001;;JN18AA;;;N;N;\n"),  // F6DDD sent 59
        log("G4BBB", "JO01AA", "260502;1410;G4AAA;1;59;005;59;001;;IO91WM;;;N;N;\n"),
        log("PA3EEE", "JO22AA", "260502;1420;G4AAA;1;59;001;59;002;;IO91WM;294;;N;N;\n"),  // a point over
        log("F6DDD", "JN18AA", "260502;1430;G4AAA;1;59;001;59;003;;IO91WM;;;N;N;\n"),
    };
    const fs::path rules = root_ / "contest.toml";
    // With this rule a miscopied serial is only remarked on. The end of the test drops the rule
    // and expects the same QSO to be lost.
    std::ofstream(rules) << "serial = \"note\"\n";
    // The option and its value are the first two words, which lets the last run remove the rules
    // by erasing exactly two.
    std::vector<std::string> words = {"--rules", rules.string()};
    words.insert(words.end(), logs.begin(), logs.end());
    ASSERT_EQ(check(words).status, 0);
    const std::string text = read(site_ / "144" / "G4AAA.txt");
    // Keeps only what follows the list's heading. The part above it may name stations for other
    // reasons, and that must not decide whether a QSO counts as listed.
    const std::string listed = text.substr(text.find("(times UTC):\n"));
    EXPECT_NE(listed.find("G4BBB JO01AA nr 007: confirmed, points"), std::string::npos) << listed;
    EXPECT_NE(listed.find("serial 007 logged, 005 sent"), std::string::npos) << listed;
    EXPECT_NE(listed.find("F6DDD JN18AA nr 001: confirmed, points"), std::string::npos) << listed;
    EXPECT_NE(listed.find("report 57 logged, 59 sent"), std::string::npos) << listed;
    // This QSO was copied exactly as sent, so its note says no more than which record confirmed
    // it, and it stays out of the list.
    EXPECT_EQ(listed.find("PA3EEE"), std::string::npos) << listed;
    // They cost nothing: folded away under their own heading.
    const std::string page = read(site_ / "144" / "G4AAA.html");
    // The two are G4BBB, for the serial, and F6DDD, for the report. Both remain confirmed.
    EXPECT_NE(page.find("<p>No QSO cost points. 2 QSOs carry a remark only.</p>"), std::string::npos) << page;
    EXPECT_NE(page.find("<details>\n<summary>QSOs with a remark only, no points lost (2)</summary>"),
              std::string::npos);
    EXPECT_EQ(page.find("aria-label=\"QSOs that cost points\""), std::string::npos);
    EXPECT_NE(text.find("No QSO cost points. 2 QSOs carry a remark only.\n"), std::string::npos);
    // No heading over QSOs that cost points where none did.
    EXPECT_EQ(text.find("QSOs that cost points"), std::string::npos) << text;
    // The other sides copied all as sent: their confirmations only name the
    // record. PA3EEE claimed one point more than its QSO scores, the
    // rounding of a km: listed as a remark; two points more cost points.
    const std::string pa3eee = read(site_ / "144" / "PA3EEE.txt");
    // 294 claimed against 293 scored is the single point that still passes as rounding, so it must
    // stand under the remarks.
    EXPECT_NE(pa3eee.find("remark only, no points lost (times UTC):\n2026-05-02 14:20 G4AAA IO91WM nr 002: confirmed, points "
                          "294 -> 293;"),
              std::string::npos)
        << pa3eee;
    // Opening the file again empties it first, so this replaces PA3EEE's log under the same name.
    // The claim is now 295, two over the 293 scored, one step past what is let pass as rounding.
    std::ofstream(logs[2]) << "[REG1TEST;1]\nTDate=20260502;20260502\nPCall=PA3EEE\nPWWLo=JO22AA\nPBand=144 MHz\n"
                              "[QSORecords;1]\n260502;1420;G4AAA;1;59;001;59;002;;IO91WM;295;;N;N;\n[END;]\n";
    ASSERT_EQ(check(words).status, 0);
    // The count, the blank line and the heading are matched as one piece, so the same QSO cannot
    // be counted as costing points and still be listed under the remarks.
    EXPECT_NE(read(site_ / "144" / "PA3EEE.txt")
                  .find("1 QSO cost points: 1 confirmed.\n\nQSOs that cost points (times UTC):\n  confirmed:\n"
                        "2026-05-02 14:20 G4AAA IO91WM nr 002: confirmed, points 295 -> 293;"),
              std::string::npos)
        << read(site_ / "144" / "PA3EEE.txt");
    // Both copied G4AAA as sent and claimed no points, so there is neither a fault nor a lowered
    // claim to report.
    for (const char* call : {"G4BBB", "F6DDD"})
        EXPECT_NE(read(site_ / "144" / (std::string(call) + ".txt")).find("None: every QSO stands as logged."),
                  std::string::npos)
            << call;
    // Where a miscopied serial loses the QSO, it is listed as lost.
    words.erase(words.begin(), words.begin() + 2);
    // Without the rules file the check falls back on its defaults, under which a wrong serial
    // loses the QSO.
    ASSERT_LE(check(words).status, 1);
    EXPECT_NE(read(site_ / "144" / "G4AAA.txt").find("nr 007: wrong-serial, points"), std::string::npos);
}

// The site takes what the rules make of the logs, ranked as the summary ranks.
TEST_F(CheckReport, TheRulesNameCheckLogsAndMultipliersAsTheSummaryHasThem) {
    const fs::path rules = root_ / "contest.toml";
    // The two bands get different multipliers, so a page that took the wrong band's would show it:
    // the 432 MHz page has to say 3. SM5HHH becomes a check log, which is reported but takes no
    // rank.
    std::ofstream(rules) << "name = \"Rules Cup\"\n[bands]\n144 = 1\n432 = 3\n[check-logs]\ncalls = [\"SM5HHH\"]\n";
    ASSERT_LE(check({"--rules", rules.string(), fixtures()}).status, 1);
    const std::string index = read(site_ / "index.html");
    EXPECT_NE(index.find("<title>Rules Cup</title>"), std::string::npos);
    EXPECT_NE(index.find("check logs (not ranked)"), std::string::npos);
    EXPECT_NE(read(site_ / "144" / "SM5HHH.html").find("check log, not ranked"), std::string::npos);
    EXPECT_NE(read(site_ / "432" / "G4AAA.html").find("<th scope=\"row\">Multiplier</th><td></td><td>3</td>"), std::string::npos);

    // results.csv: band, category, rank, call as --summary gives them, in its order.
    const test::CommandRun summary =
        test::run_command(check_command, {"--rules", rules.string(), "--summary", fixtures()});
    // One string for each row from either output, in the form band,category,rank,call. They are
    // kept as lists and not sets, because the order of the rows is part of what is compared.
    std::vector<std::string> expected, got;
    std::istringstream rows(summary.out);
    std::string line;
    // Drops the header line, as is done for the CSV below.
    std::getline(rows, line);
    while (std::getline(rows, line)) {
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        // Makes sure the four cells read next exist; a shorter row stops the test here.
        ASSERT_GE(cells.size(), 4U);
        // The summary puts the rank first, and results.csv puts it third, so the cells are
        // rearranged. A row starting 1, 144, an empty category and G4AAA becomes "144,,1,G4AAA".
        expected.push_back(cells[1] + "," + cells[2] + "," + cells[0] + "," + cells[3]);
    }
    std::istringstream csv(read(site_ / "results.csv"));
    std::getline(csv, line);
    while (std::getline(csv, line)) {
        // Steps past four commas, then cuts before the last of them. In "144,,1,G4CCC,IO91WM" the
        // position goes 4, 5, 7, 13, and the first 12 characters are "144,,1,G4CCC". This holds as
        // long as none of the first four fields contains a comma itself.
        std::size_t end = 0;
        for (int n = 0; n < 4; ++n) end = line.find(',', end) + 1;
        got.push_back(line.substr(0, end - 1));
    }
    EXPECT_EQ(got, expected);
}

// Equal scores share a rank, and the next takes its place (1, 2, 2, 4), in
// the summary, results.csv and the index alike.
TEST_F(CheckReport, EqualScoresShareARank) {
    // All four stations sit in IO91WM, so the locator worked alone sets the score: the same one
    // for G4AAA and G4BBB gives the tie, JO22AA is the farthest, and IO91WL next door is the
    // nearest.
    std::vector<std::string> words;
    // Each works a station that sent no log: unique, scored by distance.
    for (const auto& [call, worked] : std::vector<std::pair<std::string, std::string>>{
             {"G4AAA", "JO01AA"}, {"G4BBB", "JO01AA"}, {"G4CCC", "JO22AA"}, {"G4DDD", "IO91WL"}}) {
        const fs::path log = root_ / (call + ".edi");
        // The station worked is named after the entrant, G4AAA working FAAA, so no two logs share
        // a call and no QSO here can be confirmed or doubted through another log.
        std::ofstream(log) << "[REG1TEST;1]\nTDate=20260502;20260502\nPCall=" << call
                           << "\nPWWLo=IO91WM\nPBand=144 MHz\n[QSORecords;1]\n260502;1410;F" << call.substr(2)
                           << ";1;59;001;59;001;;" << worked << ";;;N;N;\n[END;]\n";
        words.push_back(log.string());
    }
    // The lambda is called on the spot to build a second list with --summary in front. The
    // original list stays as it is for the report run, since check refuses both options together.
    const test::CommandRun summary = test::run_command(check_command, [&] {
        std::vector<std::string> all = {"--summary"};
        all.insert(all.end(), words.begin(), words.end());
        return all;
    }());
    std::istringstream rows(summary.out);
    std::string line;
    std::getline(rows, line);
    std::vector<std::string> ranks;
    while (std::getline(rows, line)) ranks.push_back(line.substr(0, line.find('\t')) + " " + line.substr(line.find("G4"), 5));
    // Two stations hold rank 2, so rank 3 is not given and the last station is fourth. The tied
    // pair is expected in order of call.
    EXPECT_EQ(ranks, (std::vector<std::string>{"1 G4CCC", "2 G4AAA", "2 G4BBB", "4 G4DDD"})) << summary.out;
    ASSERT_LE(check(words).status, 1);
    const std::string csv = read(site_ / "results.csv");
    // The leading line break ties the match to the start of a row, the two commas enclose the
    // empty category, and the last comma ends the call.
    for (const char* row : {"\n144,,1,G4CCC,", "\n144,,2,G4AAA,", "\n144,,2,G4BBB,", "\n144,,4,G4DDD,"})
        EXPECT_NE(csv.find(row), std::string::npos) << row << " in\n" << csv;
    const std::string index = read(site_ / "index.html");
    // Rank cell and linked call are matched as neighbours, so a right rank beside the wrong
    // station fails.
    for (const auto& [rank, call] : std::vector<std::pair<std::string, std::string>>{
             {"1", "G4CCC"}, {"2", "G4AAA"}, {"2", "G4BBB"}, {"4", "G4DDD"}})
        EXPECT_NE(index.find("<td class=\"n\">" + rank + "</td><td><a href=\"144/" + call + ".html\">"),
                  std::string::npos)
            << rank << " " << call;
}

// An entrant's page names its other bands with their scores, linked, and
// says where the claim is the sum of the bands.
TEST_F(CheckReport, AClaimOfTheSumOfTheBandsIsSaid) {
    // The same QSO on each band scores 293, and both logs claim 586, which is 293 + 293. The claim
    // therefore fits neither band alone but exactly the two together, the case the page has to
    // explain.
    std::vector<std::string> words;
    for (const char* band : {"144", "432"}) {
        const fs::path log = root_ / (std::string("g4xxx-") + band + ".edi");
        std::ofstream(log) << "[REG1TEST;1]\nTDate=20260502;20260502\nPCall=G4XXX\nPWWLo=IO91WM\nPBand=" << band
                           << " MHz\nCToSc=586\n[QSORecords;1]\n260502;1410;F6ZZZ;1;59;001;59;001;;JO22AA;;;N;N;\n"
                              "[END;]\n";
        words.push_back(log.string());
    }
    ASSERT_LE(check(words).status, 1);
    const std::string page = read(site_ / "144" / "G4XXX.html");
    // The apostrophes are escaped in the page and plain in the text report, so the two sentences
    // are searched for in different spellings.
    EXPECT_NE(page.find("<p>The claimed score: CToSc is the checked total of this entrant&#39;s 2 bands, not this "
                        "band&#39;s score.</p>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<p>The other bands of this station: <a href=\"../432/G4XXX.html\">432 MHz</a> checked "
                        "293.</p>"),
              std::string::npos);
    // Looks from the other side: the 432 MHz report must carry the same remark and name 144 MHz,
    // as the 144 MHz page names 432.
    const std::string text = read(site_ / "432" / "G4XXX.txt");
    EXPECT_NE(text.find("Claim   CToSc is the checked total of this entrant's 2 bands"), std::string::npos) << text;
    EXPECT_NE(text.find("Bands   144 MHz checked 293\n"), std::string::npos) << text;
}

// The rows of the page's steps of the score: each step's name, QSOs and figure.
std::vector<std::vector<std::string>> score_rows(const std::string& page) {
    // A small text scan, not an HTML parser: it relies on the table having a tbody and on cells
    // without tables inside them. A page with no such table gives an empty list.
    std::vector<std::vector<std::string>> rows;
    const std::size_t table = page.find("<table class=\"steps\">");
    if (table == std::string::npos) return rows;
    const std::size_t end = page.find("</table>", table);
    // Starting at the tbody skips the header row. When no row is left the search returns npos,
    // which is larger than any real end, so the loop stops there too.
    for (std::size_t at = page.find("<tbody>", table); (at = page.find("<tr", at + 1)) < end;) {
        std::vector<std::string> cells;
        const std::size_t row_end = page.find("</tr>", at);
        // Starting past the row's own tag, this finds header and data cells alike, as both tags
        // begin with the same two characters. Closing tags have a slash there and are not taken
        // for cells. A row with the header Multiplier, an empty cell and 3 gives {"Multiplier",
        // "", "3"}.
        for (std::size_t c = page.find("<t", at + 3); c < row_end; c = page.find("<t", c + 1)) {
            const std::size_t open = page.find('>', c) + 1;
            cells.push_back(page.substr(open, page.find("</t", open) - open));
        }
        rows.push_back(cells);
    }
    return rows;
}

// The entrant's page and its text report show the steps from the QSOs'
// own claims to the checked score, and they add up: QSOs lost under
// several statuses, a reinstated and a void QSO, uniques the rules do not
// count, the square bonus and the band's multiplier.
TEST_F(CheckReport, TheScoreAddsUpOnTheEntrantsPage) {
    // These rules and the two decisions below bring many kinds of step into one log: uniques worth
    // nothing, 500 for each new square, a multiplier of 2, a QSO given back and one taken away.
    const fs::path rules = root_ / "contest.toml";
    std::ofstream(rules) << "uniques = \"none\"\n[scoring]\nsquares = \"bonus\"\nbonus = 500\n[bands]\n144 = 2\n432 = 1\n";
    const fs::path decisions = root_ / "decisions.toml";
    std::ofstream(decisions) << "[[decision]]\ncall = \"G4AAA\"\nband = 144\nline = 11\naction = \"reinstate\"\n"
                                "reason = \"paper log\"\n[[decision]]\ncall = \"G4AAA\"\nband = 144\nline = 17\n"
                                "action = \"void\"\nreason = \"outside the rules\"\n";
    const std::vector<std::string> words = {"--rules", rules.string(), "--decisions", decisions.string(), fixtures()};
    ASSERT_LE(check(words).status, 1);
    // A copy for the summary run. Its total is the yardstick for the page, so the page is not just
    // compared with itself.
    std::vector<std::string> summary_words = words;
    summary_words.insert(summary_words.begin(), "--summary");
    const test::CommandRun summary = test::run_command(check_command, summary_words);
    // Stays at -1 if no row matches, so the assertion after the loop catches a missing G4AAA row
    // as well as an empty score.
    long checked = -1;
    for (const test::Row& row : test::rows(summary.out))
        if (row.at("log") == "G4AAA" && row.at("band") == "144") checked = std::stol(row.at("checked"));
    ASSERT_GT(checked, 0) << summary.out;

    const std::string page = read(site_ / "144" / "G4AAA.html");
    const std::vector<std::vector<std::string>> rows = score_rows(page);
    // Filled together from the same rows, so a step's position in one gives its figure in the
    // other; the lookups below depend on that.
    std::vector<std::string> figures, steps;
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 3U);
        steps.push_back(row[0]);
        figures.push_back(row[2]);
    }
    // An empty answer means that the figures lead to the checked total. It takes every row, so a
    // step missing from the expected list below still has to fit the sum.
    EXPECT_EQ(test::score_problem(figures, checked), "") << page;
    // Each step the rules, the check and the manager took, with its figure.
    const std::map<std::string, std::string> expected = {
        {"QSO points as claimed", "3607"},
        {"Lost: not-in-log", "-500"},  // reinstated: the check's status counts here, the decision below
        {"Kept, scored under the claim", "-120"},  // OZ1GGG, then void
        {"Lost: busted-call", "-400"},
        {"Lost: wrong-locator", "-300"},
        {"Lost: dupe", "0"},
        {"Lost: error", "0"},
        {"Reinstated by the manager&#39;s decision", "+433"},
        {"Void by the manager&#39;s decision", "-780"},
        {"Uniques, which this contest does not count", "-338"},
        {"Times the band&#39;s multiplier", "\u00d7 2"},
        {"Checked score", "= " + std::to_string(checked)},
    };
    // The map is sorted by name and not by place in the table, so each step is looked up wherever
    // it stands. Before the square bonus and the multiplier the listed figures come to 3607 - 500
    // - 120 - 400 - 300 + 433 - 780 - 338 = 1602.
    for (const auto& [step, figure] : expected) {
        const auto at = std::find(steps.begin(), steps.end(), step);
        ASSERT_NE(at, steps.end()) << step << " in\n" << page;
        if (!figure.empty()) {
            EXPECT_EQ(figures[at - steps.begin()], figure) << step;
        }
    }
    // Found by its opening words, as the rest of the name carries the number of squares and the
    // bonus for each.
    const auto bonus = std::find_if(steps.begin(), steps.end(), [](const std::string& s) { return s.starts_with("Square bonus: "); });
    ASSERT_NE(bonus, steps.end());
    EXPECT_EQ(*bonus, "Square bonus: 3 new squares at 500");  // JO01, JO31 reinstated, JO89

    // The text report: the same steps, a figure at the end of each line.
    const std::string text = read(site_ / "144" / "G4AAA.txt");
    // The section runs from its heading to the next blank line; what follows in the report must
    // not be read as steps.
    const std::size_t from = text.find("How the score adds up:\n");
    ASSERT_NE(from, std::string::npos) << text;
    std::vector<std::string> text_figures;
    std::istringstream lines(text.substr(from, text.find("\n\n", from) - from));
    std::string line;
    // Passes over the heading, which holds no figure.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (!line.starts_with("  ")) continue;  // a sentence on the claim
        // The figure is what follows the last space, as in "-400". For the total and the
        // multiplier that would lose the sign, so when a lone = or x stands before the space the
        // cut is made one character earlier, giving "= 1602" or "x 2". The space asked for before
        // the sign keeps a word that merely ends in x from counting as one.
        const std::size_t last = line.find_last_of(' ');
        const bool sign = last > 0 && (line[last - 1] == '=' || line[last - 1] == 'x') && line[last - 2] == ' ';
        text_figures.push_back(sign ? line.substr(last - 1) : line.substr(last + 1));
    }
    // The page writes the multiplication sign and the text report a plain x. The sign takes more
    // than one byte in UTF-8, so its length is taken from the string and not assumed to be 1.
    for (std::string& figure : figures)
        if (figure.starts_with("\u00d7")) figure.replace(0, std::string("\u00d7").size(), "x");
    EXPECT_EQ(text_figures, figures) << text;
    EXPECT_NE(text.find("  Lost: busted-call (1 QSO) "), std::string::npos) << text;
    // Every band's page adds up, and so under squares that multiply.
    const auto every_page_adds_up = [&](const std::vector<std::string>& with) {
        // The summary run needs its own list, as the two options cannot be given together.
        std::vector<std::string> both = {"--summary"};
        both.insert(both.end(), with.begin(), with.end());
        // A failed assertion in here leaves only this lambda, not the test, so the calls after it
        // would still run.
        ASSERT_LE(check(with).status, 1);
        int pages = 0;
        for (const test::Row& row : test::rows(test::run_command(check_command, both).out)) {
            const fs::path band_page = site_ / row.at("band") / (row.at("log") + ".html");
            // The summary may have rows for a band that gets no page under the rules in use. They
            // are passed over, and the count of pages at the end keeps the loop from passing with
            // nothing looked at.
            if (!fs::exists(band_page)) continue;
            std::vector<std::string> shown;
            for (const std::vector<std::string>& cells : score_rows(read(band_page))) shown.push_back(cells.back());
            EXPECT_EQ(test::score_problem(shown, std::stol(row.at("checked"))), "") << band_page;
            ++pages;
        }
        EXPECT_GE(pages, 7);  // 432 MHz is no band of the second rules
    };
    every_page_adds_up(words);
    // These rules leave out the decisions and the 432 MHz band and turn squares from a bonus into
    // a factor. The run writes over the same site, so the page read next is the one made under
    // them.
    const fs::path multiply = root_ / "multiply.toml";
    std::ofstream(multiply) << "[scoring]\nsquares = \"multiply\"\n[bands]\n144 = 3\n";
    every_page_adds_up({"--rules", multiply.string(), fixtures()});
    EXPECT_NE(read(site_ / "144" / "G4AAA.html").find("<th scope=\"row\">Times the large squares worked</th>"),
              std::string::npos);
    // CToSc= is not the QSOs' own points: said, on the page too.
    const std::string claim = "The log claims 900; its QSOs&#39; own points times the multiplier 2 make 7214.";
    // 7214 is the 3607 points claimed times the band's 2. The page searched is the text read after
    // the first run; the file itself has since been written again under other rules.
    EXPECT_NE(page.find(claim), std::string::npos);
}

TEST_F(CheckReport, TheMapOfAHandMadeLogHasEachQsoAtItsBearingInItsColour) {
    ASSERT_LE(check({fixtures()}).status, 1);
    // The rows of plain check say each QSO's status.
    const test::CommandRun rows = test::run_command(check_command, {fixtures()});
    // In the order of the log, so that a position in this list is the number of a QSO, counted
    // from 0.
    std::vector<std::string> statuses;
    std::istringstream in(rows.out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        // The call, the band and the status are the first, second and ninth fields. The length is
        // tested first, so a shorter line is skipped and not read past its end.
        if (fields.size() > 8 && fields[0] == "G4AAA" && fields[1] == "144") statuses.push_back(fields[8]);
    }
    const std::vector<report::DrawnLine> lines = report::drawn_lines(read(site_ / "144" / "G4AAA.svg"));
    ASSERT_EQ(lines.size(), statuses.size());  // every QSO of the log has a locator
    // Drawn a status at a time, those that score first and the lost ones
    // over them: the rows in that order.
    std::vector<std::size_t> drawn;
    // Builds the order of drawing as QSO numbers. If QSOs 0 and 2 are confirmed and QSO 1 is lost,
    // the result is 0, 2, 1. Within a status the order of the log is kept.
    for (const bool lost : {false, true})
        for (const report::StatusLook& look : report::status_looks())
            for (std::size_t n = 0; n < statuses.size(); ++n)
                if (look.lost == lost && statuses[n] == look.name) drawn.push_back(n);
    // A status that no look describes would be left out by the loops above, and the lists would
    // then no longer match line for line.
    ASSERT_EQ(drawn.size(), lines.size());
    std::map<std::string, report::StatusLook> looks;
    for (const report::StatusLook& look : report::status_looks()) looks.emplace(look.name, look);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        // drawn[at] leads from a line on the map to its QSO, the QSO to its status, and the status
        // to the colour and dash the line must have.
        const report::StatusLook& look = looks.at(statuses[drawn[at]]);
        EXPECT_EQ(lines[at].colour, look.colour) << at;
        EXPECT_EQ(lines[at].dash, look.dash) << at;
        EXPECT_TRUE(lines[at].title.ends_with(std::string(" ") + look.name)) << lines[at].title;
    }
    // Goes the other way, from a QSO's number to its line. The number has to be one that drawn
    // contains, as a search without a result would index past the last line.
    const auto line_of_row = [&](std::size_t n) {
        return lines[static_cast<std::size_t>(std::find(drawn.begin(), drawn.end(), n) - drawn.begin())];
    };
    // From IO91WM, as "qrbtally qrb" gives them: G4BBB in JO01AA 56 km at
    // 168 degrees, PA3EEE in JO22AA 292 km at 77, SM5HHH/P in JO89AA 1314 km
    // at 44, the farthest: rings every 500 km to 1,500 on a radius of 500.
    const struct {
        // The number of the QSO in the log, counted from 0, not its place on the map.
        std::size_t n;
        double bearing, km;
    } known[] = {{0, 168.07, 56.8}, {3, 77.4, 292.5}, {6, 44.4, 1314.5}};
    for (const auto& k : known) {
        const report::DrawnLine& line = line_of_row(k.n);
        // Line ends on whole units can be off by half a unit each way, together about 0.71, and
        // over the line's length that is an angle in radians, turned into degrees here. A short
        // line may thus stray more: about 2 degrees for the 19 units of G4BBB, about 0.1 for the
        // 438 of SM5HHH/P.
        EXPECT_NEAR(line.bearing(), k.bearing, 0.71 / line.radius() * 180 / 3.14159) << line.title;
        // 1,500 km on a radius of 500 units makes 3 km to the unit.
        EXPECT_NEAR(line.radius() * 3, k.km, 1.5) << line.title;  // to the whole unit of 3 km
    }
}

TEST_F(CheckReport, AWithdrawnLogsPagesGoAndOtherFilesStay) {
    // The manager's files are there before the first run. notes.txt lies among the pages and
    // shares the ending of the text reports, so clearing a band's folder, or every .txt in it,
    // would be caught.
    fs::create_directories(site_ / "144");
    std::ofstream(site_ / "rules.pdf") << "manager's";
    std::ofstream(site_ / "144" / "notes.txt") << "manager's";
    ASSERT_LE(check({fixtures()}).status, 1);
    // Shows that the page was there to begin with; without this its absence after the second run
    // would prove nothing.
    ASSERT_TRUE(fs::exists(site_ / "144" / "OZ1GGG.html"));
    // The same logs named one by one, without OZ1GGG's. The second run writes to the same site and
    // has to remove what the first one left for that station.
    std::vector<std::string> without;
    for (const auto& entry : fs::directory_iterator(fixtures()))
        if (entry.path().filename() != "oz1ggg.edi") without.push_back(entry.path().string());
    ASSERT_LE(check(without).status, 1);
    for (const char* gone : {"144/OZ1GGG.html", "144/OZ1GGG.svg", "144/OZ1GGG.txt"})
        EXPECT_FALSE(fs::exists(site_ / gone)) << gone;
    EXPECT_TRUE(fs::exists(site_ / "144" / "G4AAA.html"));
    EXPECT_EQ(read(site_ / "rules.pdf"), "manager's");
    EXPECT_EQ(read(site_ / "144" / "notes.txt"), "manager's");
    // Looks for the link and not just the call, since a link left behind would lead to a page that
    // is gone.
    EXPECT_EQ(read(site_ / "index.html").find("OZ1GGG.html"), std::string::npos);
}

TEST_F(CheckReport, MarkupAndPathsInALogShowAsTextAndStayInside) {
    // Each text field a log can bring into the site carries something that would act if copied as
    // it is: tags in the name, section, call, locator and serial, a path in the entrant's call,
    // and a formula as the claimed score, whose value begins with the second equals sign.
    const std::string hostile =
        "[REG1TEST;1]\nTName=<script>alert('x')</script> & Co\nPCall=../../EVIL\nPWWLo=IO91WM\nPBand=144 MHz\n"
        "PSect=<img src=x onerror=alert(1)>\nCToSc==HYPERLINK(\"http://x\")\n[QSORecords;2]\n"
        "260502;1410;G4AAA;1;59;001;59;\"><b>;;IO91WM;57;;N;N;\n"
        "260502;1420;<i>BAD</i>;1;59;002;59;002;;<u>;1;;N;N;\n[END;]\n";
    const fs::path log = root_ / "hostile.edi";
    std::ofstream(log, std::ios::binary) << hostile;
    const test::CommandRun run = check({log.string()});
    EXPECT_EQ(run.out, "");
    // Nothing outside the site, and the hostile call one plain name inside it.
    EXPECT_FALSE(fs::exists(site_ / "../../EVIL.html"));
    EXPECT_FALSE(fs::exists(site_ / "144/../../EVIL.html"));
    std::set<std::string> inside = files_under(site_);
    // Each dot becomes _2E and each slash _2F, the characters' hexadecimal codes, so the call
    // makes a single file name inside its band's folder and can still be told from other calls.
    EXPECT_TRUE(inside.contains("144/_2E_2E_2F_2E_2E_2FEVIL.html"));
    for (const std::string& name : inside) EXPECT_EQ(name.find(".."), std::string::npos) << name;
    // The site lies under root_, so the files there must be the site's own and the one log. Any
    // file written beside the site would raise the count.
    EXPECT_EQ(files_under(root_).size(), inside.size() + 1);  // and the log itself
    for (const std::string& name : inside) {
        // In these files a tag is plain text and may stand as logged. The HTML pages and the maps
        // remain to be searched.
        if (name == "results.csv" || name.ends_with(".txt") || name == ".qrbtally-site" || name == "run.tsv")
            continue;
        const std::string text = read(site_ / name);
        for (const char* markup : {"<script", "<img src=x", "<b>", "<i>", "<u>"})
            EXPECT_EQ(text.find(markup), std::string::npos) << name << ": " << markup;
    }
    // Escaping has to keep the text readable, not drop it: the contest's name, the section, the
    // call and the serial must all be there with their special characters written as entities.
    const std::string index = read(site_ / "index.html");
    EXPECT_NE(index.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; Co"), std::string::npos);
    EXPECT_NE(index.find("href=\"144/_2E_2E_2F_2E_2E_2FEVIL.html\">../../EVIL</a>"), std::string::npos);
    const std::string page = read(site_ / "144" / "_2E_2E_2F_2E_2E_2FEVIL.html");
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    EXPECT_NE(page.find("&lt;i&gt;BAD&lt;/i&gt;"), std::string::npos);
    EXPECT_NE(page.find("&quot;&gt;&lt;b&gt;"), std::string::npos);
    const std::string csv = read(site_ / "results.csv");
    // The apostrophe in front makes a spreadsheet take the cell as text and not as a formula. As
    // the value holds quotation marks, the cell is quoted and the marks inside are doubled.
    EXPECT_NE(csv.find(",\"'=HYPERLINK(\"\"http://x\"\")\","), std::string::npos);
    EXPECT_EQ(csv.find(",=HYPERLINK"), std::string::npos);
}

TEST_F(CheckReport, UsageOfTheOption) {
    // The two options are refused before anything is written, so the site's folder must not even
    // have been made.
    const test::CommandRun both = test::run_command(check_command, {"--summary", "--report", site_.string(), fixtures()});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--summary and --report"), std::string::npos);
    EXPECT_FALSE(fs::exists(site_));
    // A regular file stands where the site's parent folder would have to be, so making the
    // directory fails whatever rights the user running the test has.
    std::ofstream(root_ / "plain") << "a file";
    const test::CommandRun blocked =
        test::run_command(check_command, {"--report", (root_ / "plain" / "site").string(), fixtures()});
    EXPECT_EQ(blocked.status, 2);
    EXPECT_NE(blocked.err.find("cannot be made a directory"), std::string::npos);
}

}  // namespace

}  // namespace qrb::cli
