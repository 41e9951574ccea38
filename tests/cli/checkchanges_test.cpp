// SPDX-License-Identifier: GPL-3.0-or-later
// check --report over the site of an earlier run: the site's status and
// the time of its last change, and what changed, listed on the pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/check.h"
#include "tests/support/commandrun.h"
#include "tests/support/sitefiles.h"
#include "tests/support/tempfolder.h"

namespace qrb::cli {

namespace {

namespace fs = std::filesystem;

// Runs the check command with --report several times into one temporary site folder and compares
// what the pages say after each run. The fixture logs are copied into that folder first, so a test
// can add a log or a decisions file between runs. The site is the state that links the runs: the
// first check() of a test sets the baseline, and a later one is reported as changes against what
// it finds there. The results are then read back as page text, as rows cut out of the HTML, or as
// a snapshot of the whole site.
class CheckChanges : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(logs_);
        for (const auto& entry : fs::directory_iterator(std::string(QRB_TEST_DATA) + "/check"))
            fs::copy_file(entry.path(), logs_ / entry.path().filename());
    }

    // The site option goes in front and the logs folder at the end, so extra words land between
    // them as options. Calls within one test share the same site, which is what makes the second
    // call a comparison.
    test::CommandRun check(std::vector<std::string> words = {}) {
        words.insert(words.begin(), {"--report", site_.string()});
        words.push_back(logs_.string());
        return test::run_command(check_command, std::move(words));
    }

    std::string page(const std::string& name) const { return test::file_bytes(site_ / name); }

    // A file time stands beside the string of each file, so comparing two snapshots also catches a
    // file that was written again with the same bytes.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> site_files() const { return test::site_files(site_); }

    // The rows of the table under an entrant page's "Changes since".
    static std::vector<std::string> changed_rows(const std::string& html) {
        std::vector<std::string> rows;
        const std::size_t start = html.find("<h2>Changes since");
        // A page without the heading gives an empty list, so a caller cannot tell "no section"
        // from "a section without rows"; tests that care look for the heading itself.
        if (start == std::string::npos) return rows;
        // The search starts 4 characters on, past this heading's own "<h2>", to find the next
        // section. If there is none, end is npos and the rows run to the end of the page.
        const std::size_t end = html.find("<h2>", start + 4);
        for (std::size_t at = html.find("<tr><td", start); at < end; at = html.find("<tr><td", at + 1)) {
            std::string row;
            // A cell's text starts after the '>' that closes its <td, so attributes such as
            // data-label are left out.
            for (std::size_t cell = html.find('>', html.find("<td", at)) + 1; cell < html.find("</tr>", at);) {
                const std::size_t close = html.find("</td>", cell);
                row += (row.empty() ? "" : " | ") + html.substr(cell, close - cell);
                cell = html.find('>', html.find("<td", close)) + 1;
                // After the last cell the next "<td" lies beyond this row's end, or is npos. In
                // the second case the line above has wrapped cell round to 0, and without this
                // break the loop would start again from the top of the page.
                if (html.find("<td", close) > html.find("</tr>", at)) break;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Opening the stream replaces the earlier decisions, and the temporary closes at the end of
    // the statement, so the file is complete before the next run reads it.
    void decide(const std::string& text) { std::ofstream(decisions_) << text; }

    // Declared first because members are initialised in this order and the three paths below are
    // built from it.
    test::TempFolder folder_{"qrbchanges"};
    fs::path logs_ = folder_.path() / "logs";
    fs::path site_ = folder_.path() / "site";
    fs::path decisions_ = folder_.path() / "decisions.toml";
};

TEST_F(CheckChanges, AFirstRunListsNoneAndARunThatChangesNothingWritesNothing) {
    ASSERT_EQ(check().status, 0);
    EXPECT_NE(page("index.html").find("<p class=\"status\"><strong>Provisional results</strong>, last changed "),
              std::string::npos);
    EXPECT_NE(page("changes.html").find("the first results of this site"), std::string::npos);
    EXPECT_EQ(page("144/G4AAA.html").find("Changes since"), std::string::npos);
    // Taken after the first run has finished; the second run has the same logs and options, so
    // even a rewritten time stamp would make the maps differ.
    const auto before = site_files();
    const test::CommandRun again = check();
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(site_files(), before);
}

TEST_F(CheckChanges, ASecondRunListsExactlyTheQsosAndScoresThatChanged) {
    ASSERT_EQ(check().status, 0);
    // A new log, and a decision.
    std::ofstream(logs_ / "on4fff.edi") << "[REG1TEST;1]\nTDate=20260502;20260503\nPCall=ON4FFF\nPWWLo=JO20AA\n"
                                           "PBand=144 MHz\n[QSORecords;1]\n"
                                           "260502;1451;G4AAA;1;59;010;59;005;;IO91WM;;;N;N;\n[END;]\n";
    decide("[[decision]]\ncall = \"G4AAA\"\nband = \"144\"\nline = 11\naction = \"reinstate\"\nreason = \"paper log\"\n");
    const test::CommandRun run = check({"--decisions", decisions_.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(changed_rows(page("144/G4AAA.html")),
              (std::vector<std::string>{
                  "11 | 2026-05-02 14:20 | DL1CCC | not-in-log, 0 | confirmed, 433 | a decision of the manager",
                  "14 | 2026-05-02 14:50 | ON4FFF | unique, 338 | confirmed, 338 | a log of ON4FFF arrived"}));
    // Only the reinstated QSO moves the score: 2490 + 433 = 2923.
    EXPECT_NE(page("144/G4AAA.html").find("Score 2490 -&gt; 2923, rank 1 -&gt; 1."), std::string::npos);
    // The new log holds a QSO with G4AAA only, so G4BBB's claim is no longer a unique and loses
    // its points: 724 - 304 = 420.
    EXPECT_EQ(changed_rows(page("144/G4BBB.html")),
              (std::vector<std::string>{
                  "13 | 2026-05-02 17:00 | ON4FFF | unique, 304 | not-in-log, 0 | a log of ON4FFF arrived"}));
    EXPECT_NE(page("144/ON4FFF.html").find("A new log"), std::string::npos);
    // Nothing moved for SM5HHH: its page lists no change (PA3EEE lost a
    // rank to ON4FFF, and is listed).
    EXPECT_EQ(page("144/SM5HHH.html").find("Changes since"), std::string::npos);
    EXPECT_NE(page("144/PA3EEE.html").find("Score 293 -&gt; 293, rank 7 -&gt; 8."), std::string::npos);
    const std::string changes = page("changes.html");
    for (const char* entrant : {">G4AAA</a></td><td data-label=\"Score before\">2490</td><td data-label=\"Score "
                                "after\">2923</td>",
                                ">G4BBB</a></td><td data-label=\"Score before\">724</td><td data-label=\"Score "
                                "after\">420</td>",
                                ">ON4FFF</a></td><td data-label=\"Score before\">new log</td>"})
        EXPECT_NE(changes.find(entrant), std::string::npos) << entrant << "\n" << changes;
    EXPECT_EQ(changes.find(">SM5HHH</a>"), std::string::npos);

    // A call the pages show escaped is linked by its page's own name.
    std::ofstream(logs_ / "odd.edi") << "[REG1TEST;1]\nTDate=20260502;20260503\nPCall=G4\xe9X\nPWWLo=JO20AA\n"
                                        "PBand=144 MHz\n[QSORecords;0]\n[END;]\n";
    // The decisions are passed again because they hold for one run only; left out, G4AAA's
    // reinstated QSO would fall back and be a change of its own.
    ASSERT_EQ(check({"--decisions", decisions_.string()}).status, 0);
    EXPECT_NE(page("changes.html").find("<a href=\"144/G4_E9X.html\">G4\\xE9X</a>"), std::string::npos)
        << page("changes.html");
    EXPECT_TRUE(fs::exists(site_ / "144" / "G4_E9X.html"));

    // Once more with nothing changed: the site stays as that run left it,
    // its list of changes included.
    const auto before = site_files();
    ASSERT_EQ(check({"--decisions", decisions_.string()}).status, 0);
    EXPECT_EQ(site_files(), before);
}

TEST_F(CheckChanges, TheStatusComesFromTheRulesOrTheOption) {
    ASSERT_EQ(check().status, 0);
    // Kept as a copy, since the next run with other rules overwrites the page.
    const std::string first = page("index.html");
    const fs::path rules = folder_.path() / "rules.toml";
    std::ofstream(rules) << "results = \"final\"\n";
    EXPECT_NE(first.find("<footer>Results provisional."), std::string::npos);
    ASSERT_EQ(check({"--rules", rules.string()}).status, 0);
    EXPECT_NE(page("index.html").find("<strong>Final results</strong>"), std::string::npos);
    // Every page's footer says it too.
    for (const char* name : {"index.html", "changes.html", "144/G4AAA.html"})
        EXPECT_NE(page(name).find("<footer>Results final."), std::string::npos) << name;
    EXPECT_NE(page("144/G4AAA.html").find("<strong>Final results</strong>. <a href=\"../changes.html\">"),
              std::string::npos);
    // No score moved: none listed.
    EXPECT_NE(page("changes.html").find("<p>None.</p>"), std::string::npos);
    // The rules file still says final, so this shows that the option wins over it.
    ASSERT_EQ(check({"--rules", rules.string(), "--results", "provisional"}).status, 0);
    EXPECT_NE(page("index.html").find("<strong>Provisional results</strong>"), std::string::npos);
    EXPECT_NE(page("144/G4AAA.html").find("<footer>Results provisional."), std::string::npos);
    EXPECT_EQ(check({"--results", "done"}).status, 2);
    // Called without the helper, which would add --report: --results without a site is a usage
    // error, even with a valid value.
    EXPECT_EQ(test::run_command(check_command, {"--results", "final", logs_.string()}).status, 2);
}

// An earlier run that cannot be read gives a clear message and a whole new
// site with no list of changes, never a wrong one; the next run compares
// with that new site.
TEST_F(CheckChanges, AnEarlierRunThatCannotBeReadListsNoChanges) {
    // Does one kind of damage, chosen by name. The ASSERT inside leaves only this lambda, not the
    // test, so the loop below would still go on with that case.
    const auto spoil = [&](const std::string& how) {
        if (how == "record") std::ofstream(site_ / "run.tsv", std::ios::app) << "entrant\t144\tG4AAA\tx\n";
        if (how == "status") {
            // A QSO's status that is none of the checker's names.
            const std::string confirmed = "\tconfirmed\t";
            std::string text = page("run.tsv");
            const std::size_t at = text.find(confirmed);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, confirmed.size(), "\tsettled\t");
            std::ofstream(site_ / "run.tsv", std::ios::binary | std::ios::trunc) << text;
        }
        if (how == "missing") fs::remove(site_ / "144" / "PA3EEE.txt");
        if (how == "manifest") std::ofstream(site_ / ".qrbtally-site", std::ios::app) << "../outside\n";
        if (how == "no record") fs::remove(site_ / "run.tsv");
        // The site is read as it is written, never through a link: a good
        // copy that a link leads to outside is not the earlier run's.
        for (const char* name : {"run.tsv", ".qrbtally-site"}) {
            if (how != std::string("link for ") + name) continue;
            const fs::path outside = folder_.path() / "outside";
            fs::create_directories(outside);
            // The file is moved, not altered, so its content stays good behind the link and the
            // link itself is the only reason to refuse it.
            fs::rename(site_ / name, outside / name);
            fs::create_symlink(outside / name, site_ / name);
        }
    };
    const std::map<std::string, std::string> why = {
        {"record", "/run.tsv: line "},
        {"status", "/run.tsv: line 6: not a QSO"},
        {"missing", "/144/PA3EEE.txt: listed in the manifest, but not there as a file (missing, or a link)"},
        {"manifest", "/.qrbtally-site: a line that names no file of the site"},
        {"no record", "/run.tsv: listed in the manifest, but not there as a file"},
        {"link for run.tsv", "/run.tsv: listed in the manifest, but not there as a file (missing, or a link)"},
        {"link for .qrbtally-site", "/.qrbtally-site: is a link, not the site's manifest"},
    };
    for (const auto& [how, said] : why) {
        // Each case starts from an empty site and a sound first run, so no damage carries over to
        // the next.
        fs::remove_all(site_);
        ASSERT_EQ(check().status, 0);
        spoil(how);
        // Voiding a QSO gives this run a real difference from the first, so an empty list below
        // comes from the unreadable record and not from equal results.
        decide("[[decision]]\ncall = \"G4AAA\"\nband = \"144\"\nline = 10\naction = \"void\"\nreason = \"r\"\n");
        const test::CommandRun run = check({"--decisions", decisions_.string()});
        // The status is 1 although the site is written: the failed comparison is reported without
        // holding back the new results.
        EXPECT_EQ(run.status, 1) << how;
        EXPECT_NE(run.err.find(site_.string() + said), std::string::npos) << how << run.err;
        EXPECT_NE(run.err.find("no changes are listed; the site is written anew"), std::string::npos)
            << how << run.err;
        EXPECT_NE(page("changes.html").find("The earlier run could not be read ("), std::string::npos) << how;
        EXPECT_EQ(page("144/G4AAA.html").find("Changes since"), std::string::npos) << how;
        EXPECT_TRUE(fs::exists(site_ / "144" / "PA3EEE.txt")) << how;
        const test::CommandRun next = check();
        EXPECT_EQ(next.status, 0) << how << next.err;
        // This run drops the decision, so the voided QSO counts again: one row. Compared with the
        // very first run there would be none, which proves that the rewritten site was the one
        // read.
        EXPECT_EQ(changed_rows(page("144/G4AAA.html")).size(), 1U) << how;
    }
}

}  // namespace

}  // namespace qrb::cli
