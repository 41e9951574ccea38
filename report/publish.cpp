// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/publish.h"

#include <atomic>

#include "crosscheck/batches.h"
#include "report/entrantpage.h"
#include "report/indexpage.h"
#include "report/map.h"
#include "report/resultscsv.h"
#include "report/site.h"
#include "report/stationpage.h"
#include "text/printable.h"

namespace qrb::report {

namespace {

// The three files of one entrant, made before any is written.
struct EntrantFiles {
    std::string page, map, text;
};

EntrantFiles entrant_files(const EntrantView& view) {
    const std::vector<UbnRow> ubn = ubn_rows(view);
    const MapInput map = entrant_map(view);
    return {entrant_page(view, ubn, map_summary(map)), draw_map(map), ubn_text(view, ubn)};
}

// The entrants' files are made and written side by side, each worker an
// entrant at a time: the pages only read the checked contest, and writing
// many small files is most of a site's cost.
void write_entrants(SiteWriter& site, const Standings& results, const std::vector<crosscheck::ContestLog>& logs,
                    const std::vector<std::vector<crosscheck::Verdict>>& verdicts, const PagesWritten& written,
                    std::size_t files) {
    const std::vector<Entry>& entries = results.entries;
    std::atomic<std::size_t> done{0};
    crosscheck::share_out(0, entries.size(), crosscheck::cores_up_to(16), [&](std::size_t e, std::size_t /*worker*/) {
        const EntrantFiles made = entrant_files({results, entries[e], logs, verdicts});
        site.write(page_path(entries[e]), made.page);
        site.write(map_path(entries[e]), made.map);
        site.write(text_path(entries[e]), made.text);
        if (written) written(done += 3, files);
    });
    crosscheck::share_out(0, results.stations.size(), crosscheck::cores_up_to(16), [&](std::size_t s, std::size_t) {
        const Station& station = results.stations[s];
        if (!station.paged) return;
        site.write(page_path(station), station_page(results, station, logs));
        site.write(text_path(station), station_text(results, station, logs, verdicts));
        if (written) written(done += 2, files);
    });
}

}  // namespace

Published publish(const std::string& dir, const crosscheck::ContestRules& rules,
                  const std::vector<crosscheck::ContestLog>& logs,
                  const std::vector<std::vector<crosscheck::Verdict>>& verdicts, std::FILE* err,
                  const PagesWritten& written) {
    SiteWriter site(dir);
    const Standings results = standings(rules, logs, verdicts);
    std::vector<std::string> names = {"results.csv", "index.html"};
    for (const Entry& entry : results.entries)
        names.insert(names.end(), {page_path(entry), map_path(entry), text_path(entry)});
    for (const Station& station : results.stations)
        if (station.paged) names.insert(names.end(), {page_path(station), text_path(station)});
    site.announce(names);
    write_entrants(site, results, logs, verdicts, written, names.size());
    site.write("results.csv", results_csv(results, logs));
    // The front page last: its links lead to pages already there.
    site.write("index.html", index_page(results, logs));
    if (written) written(names.size(), names.size());
    const bool done = site.finish();
    for (const std::string& problem : site.problems()) std::fprintf(err, "%s\n", text::printable(problem).c_str());
    if (!site.usable()) return Published::nothing;
    return done ? Published::whole : Published::partly;
}

}  // namespace qrb::report
