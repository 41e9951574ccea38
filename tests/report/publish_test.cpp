// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/publish.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "report/entrantpage.h"
#include "report/map.h"
#include "tests/support/contestgen.h"
#include "tests/support/tempfolder.h"

namespace qrb::report {

namespace {

// The entrants' files are made side by side a batch at a time: each must
// still be its own entrant's, in every batch, as one made alone would be.
TEST(Publish, EachEntrantsFilesAreItsOwnInEveryBatch) {
    std::vector<crosscheck::StationLog> stations;
    for (const test::contest_gen::Station& s : test::contest_gen::Generator(21).contest(180, 150, 30))
        stations.push_back(test::contest_gen::station_log(s));
    const std::vector<std::vector<crosscheck::Verdict>> verdicts = crosscheck::cross_check(stations, {});
    std::vector<crosscheck::ContestLog> logs(stations.size());
    for (std::size_t l = 0; l < logs.size(); ++l) logs[l].station = std::move(stations[l]);

    const test::TempFolder folder("qrbpublish");
    const std::string dir = (folder.path() / "site").string();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(publish(dir, {}, logs, verdicts, err), Published::whole);
    std::fclose(err);

    const Standings results = standings({}, logs, verdicts);
    ASSERT_EQ(results.entries.size(), logs.size());
    // A first run's: provisional, no changes.
    SiteChanges first;
    first.status = "provisional";
    for (const Entry& entry : results.entries) {
        const EntrantView view{results, entry, logs, verdicts, &first};
        const std::vector<UbnRow> ubn = ubn_rows(view);
        const std::filesystem::path site(dir);
        EXPECT_EQ(test::file_bytes(site / page_path(entry)), entrant_page(view, ubn, map_summary(entrant_map(view))))
            << entry.name;
        EXPECT_EQ(test::file_bytes(site / map_path(entry)), draw_map(entrant_map(view))) << entry.name;
        EXPECT_EQ(test::file_bytes(site / text_path(entry)), ubn_text(view, ubn)) << entry.name;
    }
}

// What a log's profile found is shown on its page and in its text, as
// text from a log is: escaped.
TEST(Publish, ALogsProfileIsShownOnItsPage) {
    std::vector<crosscheck::ContestLog> logs(1);
    logs[0].station = {"G4XXX", "IO91WM", 144, {}, {}};
    logs[0].profile = "sent and received serials are swapped in 5 of 5 records <b>";
    const std::vector<std::vector<crosscheck::Verdict>> verdicts(1);
    const Standings results = standings({}, logs, verdicts);
    const EntrantView view{results, results.entries[0], logs, verdicts};
    EXPECT_NE(entrant_page(view, {}).find("<td>sent and received serials are swapped in 5 of 5 records &lt;b&gt;</td>"),
              std::string::npos);
    EXPECT_NE(ubn_text(view, {}).find("\nProfile sent and received serials are swapped in 5 of 5 records <b>\n"),
              std::string::npos);
    logs[0].profile.clear();
    EXPECT_EQ(entrant_page(view, {}).find("Profile"), std::string::npos);
}

}  // namespace

}  // namespace qrb::report
