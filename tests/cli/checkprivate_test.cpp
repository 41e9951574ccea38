// SPDX-License-Identifier: GPL-3.0-or-later
// check --report under the rules' reports = "private": the results public,
// each entrant's pages under a name only the entrant is sent, kept across
// runs, and no public file that names one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check.h"
#include "report/privatenames.h"
#include "tests/support/commandrun.h"
#include "tests/support/sitefiles.h"
#include "tests/support/tempfolder.h"

namespace qrb::cli {

namespace {

namespace fs = std::filesystem;

// One station's line of the manager's list: its private name and pages.
struct Listed {
    std::string name;
    std::vector<std::string> pages;
};

class CheckPrivate : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(logs_);
        for (const auto& entry : fs::directory_iterator(std::string(QRB_TEST_DATA) + "/check"))
            fs::copy_file(entry.path(), logs_ / entry.path().filename());
        std::ofstream(rules_) << "reports = \"private\"\n";
    }

    test::CommandRun check() {
        return test::run_command(check_command, {"--rules", rules_.string(), "--report", site_.string(), logs_.string()});
    }

    // The manager's list, by station.
    std::map<std::string, Listed> listed() const {
        std::map<std::string, Listed> all;
        for (const std::vector<std::string>& fields :
             test::private_store_lines(test::file_bytes(site_ / report::private_names_name))) {
            EXPECT_GE(fields.size(), 3U);
            if (fields.size() < 3) continue;
            all[fields[0]] = {fields[1], {fields.begin() + 3, fields.end()}};
        }
        return all;
    }

    std::map<std::string, std::pair<std::string, fs::file_time_type>> site_files() const { return test::site_files(site_); }

    test::TempFolder folder_{"qrbprivate"};
    fs::path logs_ = folder_.path() / "logs";
    fs::path rules_ = folder_.path() / "rules.toml";
    fs::path site_ = folder_.path() / "site";
};

TEST_F(CheckPrivate, EachEntrantsPagesAreUnderItsOwnNameAndNoPublicFileNamesOne) {
    const test::CommandRun run = check();
    ASSERT_EQ(run.status, 0) << run.err;
    const std::map<std::string, Listed> stations = listed();
    ASSERT_EQ(stations.size(), 7U);
    std::set<std::string> names, private_pages;
    for (const auto& [key, station] : stations) {
        EXPECT_TRUE(names.insert(station.name).second) << key << ": a name drawn twice";
        EXPECT_FALSE(station.pages.empty()) << key;
        for (const std::string& page : station.pages) {
            EXPECT_NE(page.find("/" + station.name + ".html"), std::string::npos) << key << " " << page;
            EXPECT_TRUE(fs::is_regular_file(site_ / page)) << page;
            const std::string stem = page.substr(0, page.size() - 5);
            private_pages.insert(page);
            private_pages.insert(stem + ".txt");
            if (!page.starts_with("entrant/")) private_pages.insert(stem + ".svg");
        }
    }
    // G4AAA's two bands and its page over them, one name.
    EXPECT_EQ(stations.at("G4AAA").pages.size(), 3U);
    // No page under its call, and no file other than an entrant's own names
    // a private name: the index, the changes, results.csv and the folders'
    // pages. The site's own dot files are not for publishing (the store,
    // the manifest, and the run's record, which holds each entrant's QSOs,
    // so that no run.tsv is published): each readable by its owner alone.
    std::set<std::string> public_files, dot_files;
    for (const auto& [path, file] : site_files()) {
        EXPECT_EQ(path.find("G4AAA."), std::string::npos) << path;
        if (path.starts_with(".")) dot_files.insert(path);
        if (private_pages.contains(path) || path.starts_with(".")) continue;
        public_files.insert(path);
        for (const std::string& name : names) EXPECT_EQ(file.first.find(name), std::string::npos) << path << " names " << name;
    }
    EXPECT_EQ(public_files, (std::set<std::string>{"index.html", "changes.html", "results.csv", "144/index.html",
                                                   "432/index.html", "entrant/index.html"}));
    EXPECT_EQ(dot_files, (std::set<std::string>{report::private_names_name, ".qrbtally-run", ".qrbtally-site"}));
    for (const std::string& kept : dot_files) {
        struct stat info {};
        ASSERT_EQ(::stat((site_ / kept).c_str(), &info), 0) << kept;
        EXPECT_EQ(info.st_mode & 0777U, 0600U) << kept;
    }
    EXPECT_EQ(test::file_bytes(site_ / report::private_names_name).rfind("# NOT FOR PUBLISHING", 0), 0U);
    // The index still ranks every entrant, by call.
    const std::string index = test::file_bytes(site_ / "index.html");
    EXPECT_NE(index.find(">G4AAA</td>"), std::string::npos);
    EXPECT_EQ(index.find("<a href=\"144/"), std::string::npos);
    // An entrant's band page links its other band and its page over both;
    // each private page asks search engines to leave it out, no public one does.
    const std::string page = test::file_bytes(site_ / stations.at("G4AAA").pages.back());
    for (const std::string& p : stations.at("G4AAA").pages)
        EXPECT_NE(test::file_bytes(site_ / p).find("<meta name=\"robots\" content=\"noindex, nofollow\">"),
                  std::string::npos)
            << p;
    EXPECT_EQ(index.find("robots"), std::string::npos);
    for (const std::string& other : stations.at("G4AAA").pages)
        if (other != stations.at("G4AAA").pages.back()) {
            EXPECT_NE(page.find("../" + other), std::string::npos) << other;
        }
}

TEST_F(CheckPrivate, ARerunKeepsEveryNameSentAndAnUnchangedSiteIsNotWritten) {
    ASSERT_EQ(check().status, 0);
    const std::map<std::string, Listed> first = listed();
    const auto files = site_files();
    ASSERT_EQ(check().status, 0);
    EXPECT_EQ(site_files(), files) << "a run over an unchanged site wrote";
    // A new log gets a name of its own, a log withdrawn keeps its name in
    // the store, and every other name stays the one sent.
    std::ofstream(logs_ / "on4fff.edi") << "[REG1TEST;1]\nTDate=20260502;20260503\nPCall=ON4FFF\n"
                                           "PWWLo=JO20AA\nPBand=144 MHz\n[QSORecords;1]\n"
                                           "260502;1451;G4AAA;1;59;010;59;005;;IO91WM;;;N;N;\n[END;]\n";
    fs::remove(logs_ / "pa3eee.edi");
    ASSERT_LE(check().status, 1);
    const std::map<std::string, Listed> second = listed();
    for (const auto& [key, station] : first) {
        ASSERT_TRUE(second.contains(key)) << key;
        EXPECT_EQ(second.at(key).name, station.name) << key;
    }
    ASSERT_TRUE(second.contains("ON4FFF"));
    EXPECT_TRUE(fs::is_regular_file(site_ / ("144/" + second.at("ON4FFF").name + ".html")));
    EXPECT_TRUE(second.at("PA3EEE").pages.empty());
    EXPECT_FALSE(fs::exists(site_ / ("144/" + first.at("PA3EEE").name + ".html")));
    // Public again: the pages under calls, a run.tsv, and the store kept
    // for a later private run.
    std::ofstream(rules_) << "reports = \"public\"\n";
    ASSERT_LE(check().status, 1);
    EXPECT_TRUE(fs::is_regular_file(site_ / "144/G4AAA.html"));
    EXPECT_FALSE(fs::exists(site_ / ("144/" + first.at("G4AAA").name + ".html")));
    EXPECT_TRUE(fs::is_regular_file(site_ / "run.tsv"));
    EXPECT_FALSE(fs::exists(site_ / ".qrbtally-run"));
    EXPECT_EQ(listed().at("G4AAA").name, first.at("G4AAA").name);
}

TEST_F(CheckPrivate, AStoreThatCannotBeReadStopsTheRunBeforeANewNameIsSent) {
    fs::create_directories(site_);
    fs::create_symlink("/etc/passwd", site_ / report::private_names_name);
    const test::CommandRun run = check();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(".qrbtally-private: is a link"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(site_ / "index.html"));
}

// 128 bits drawn each time, as 22 characters of URL-safe base64: the last
// carries 2 bits, so it is one of the 4 characters whose low 4 bits are 0.
TEST(PrivateNames, DrawnNamesAreUrlSafeAndNeverAlike) {
    std::set<std::string> drawn;
    std::set<char> last, first;
    for (int n = 0; n < 2000; ++n) {
        const std::string name = report::drawn_private_name();
        ASSERT_EQ(name.size(), 22U);
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << name;
        drawn.insert(name);
        last.insert(name.back());
        first.insert(name.front());
    }
    EXPECT_EQ(drawn.size(), 2000U);
    EXPECT_EQ(last, (std::set<char>{'A', 'Q', 'g', 'w'}));
    EXPECT_GT(first.size(), 50U);  // every character of 64 is about as likely
    // A store's lines of another form are passed over: a call with a line
    // break in it cannot give another station a name.
    report::PrivateNames names = report::PrivateNames::of_text(
        "# key\tname\nG4AAA\tix3jUbkR9o03AHccjOMIcQ\tG4AAA\n../X\tix3jUbkR9o03AHccjOMIcA\n"
        "G4BBB\tshort\nG4CCC\tix3jUbkR9o03AHccj+MIcQ\n");
    report::Standings standings;
    for (const char* key : {"G4AAA", "X", "G4BBB", "G4CCC"}) standings.stations.push_back({key, key, key, {}});
    ASSERT_TRUE(names.name_pages(standings));
    EXPECT_EQ(standings.stations[0].name, "ix3jUbkR9o03AHccjOMIcQ");
    for (std::size_t s = 1; s < 4; ++s) {
        EXPECT_EQ(standings.stations[s].name.size(), 22U);
        EXPECT_NE(standings.stations[s].name, "ix3jUbkR9o03AHccjOMIcA");
    }
    standings.stations[3].call = "G4CCC\nG4DDD\tAAAAAAAAAAAAAAAAAAAAAA";
    const std::string text = names.text(standings);
    EXPECT_EQ(text.find("\nG4DDD"), std::string::npos) << text;
}

}  // namespace

}  // namespace qrb::cli
