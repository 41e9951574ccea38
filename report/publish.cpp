// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/publish.h"

#include <atomic>
#include <deque>
#include <exception>
#include <set>
#include <system_error>
#include <thread>

#include "crosscheck/batches.h"
#include "report/changes.h"
#include "report/entrantpage.h"
#include "report/indexpage.h"
#include "report/map.h"
#include "report/privatenames.h"
#include "report/resultscsv.h"
#include "report/runrecord.h"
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
                    const std::vector<std::vector<crosscheck::Verdict>>& verdicts, const SiteChanges& changes,
                    const PagesWritten& written, std::size_t files) {
    const std::vector<Entry>& entries = results.entries;
    std::atomic<std::size_t> done{0};
    crosscheck::share_out(0, entries.size(), crosscheck::cores_up_to(16), [&](std::size_t e, std::size_t /*worker*/) {
        const EntrantFiles made = entrant_files({results, entries[e], logs, verdicts, &changes});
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

// This run's record, and what changed since the run it is set against:
// the earlier run's own state when this one differs from it, else what
// that run was itself set against, so that a run that changes nothing
// makes the very same pages.
RunRecord this_run(SiteWriter& site, RunState state, const ResultsRun& run, SiteChanges& changes, std::FILE* err) {
    RunRecord record;
    record.state = std::move(state);
    record.changed = run.now;
    std::string why;
    std::optional<RunRecord> earlier = earlier_run(site, why);
    if (!earlier) {
        if (!why.empty()) {
            std::fprintf(err, "%s\n", text::printable(why + ": no changes are listed; the site is written anew").c_str());
            changes.base = SiteChanges::Base::unreadable;
            changes.unreadable = why;
        }
    } else if (same_results(earlier->state, record.state)) {
        record.changed = earlier->changed;
        record.before = std::move(earlier->before);
        record.before_changed = earlier->before_changed;
    } else {
        record.before = std::move(earlier->state);
        record.before_changed = earlier->changed;
    }
    if (record.before) {
        changes.base = SiteChanges::Base::earlier;
        changes.base_changed = record.before_changed;
    }
    changes.changed = record.changed;
    changes.status = record.state.status;
    return record;
}

// Under private reports: the stations' private names, those already sent
// kept (read from the site's store) and the new ones drawn; false, with
// the problem said, when the store cannot be read or a name drawn, since
// new names would differ from those the entrants were sent.
bool name_private_pages(SiteWriter& site, Standings& results, std::string& store, std::FILE* err) {
    std::string why;
    const std::optional<std::string> text = site.file_text(private_names_name, largest_private_names, "store of names", why);
    if (!why.empty()) {
        std::fprintf(err, "%s\n", text::printable(why + "; the private reports' names already sent cannot be kept: nothing was written").c_str());
        return false;
    }
    PrivateNames names = PrivateNames::of_text(text.value_or(""));
    if (!names.name_pages(results)) {
        std::fprintf(err, "%s\n", text::printable(site.dir() + ": no private name could be drawn (getrandom): nothing was written").c_str());
        return false;
    }
    store = names.text(results);
    return true;
}

}  // namespace

Published publish(const std::string& dir, const crosscheck::ContestRules& rules,
                  const std::vector<crosscheck::ContestLog>& logs,
                  const std::vector<std::vector<crosscheck::Verdict>>& verdicts, std::FILE* err,
                  const ResultsRun& run, const PagesWritten& written) {
    SiteWriter site(dir);
    Standings results = standings(rules, logs, verdicts);
    results.status = run.status;
    results.left_out = run.left_out;
    std::string private_store;
    if (rules.private_reports && site.usable() && !name_private_pages(site, results, private_store, err))
        return Published::nothing;
    const char* const record_name = results.private_reports ? private_run_record_name : run_record_name;
    SiteChanges changes;
    const RunRecord record =
        site.usable() ? this_run(site, run_state(rules, run.status, results, logs, verdicts), run, changes, err)
                      : RunRecord{};
    if (record.before) changes.entrants = changes_between(*record.before, record.state, rules.matching.identity);
    // The index and the pages of results it links, made first: their names go in the manifest.
    const std::vector<SitePage> index = index_pages(results, logs, results_status_line(changes, "", true));
    std::vector<std::string> names = {"results.csv", "changes.html", record_name};
    for (const SitePage& page : index) names.push_back(page.name);
    for (const Entry& entry : results.entries)
        names.insert(names.end(), {page_path(entry), map_path(entry), text_path(entry)});
    for (const Station& station : results.stations)
        if (station.paged) names.insert(names.end(), {page_path(station), text_path(station)});
    // Each folder of private pages has a page of its own, so that a web
    // server that lists a folder without one lists no private name.
    std::set<std::string> private_folders;
    if (results.private_reports)
        for (const std::string& name : names)
            if (const std::size_t slash = name.rfind('/'); slash != std::string::npos)
                private_folders.insert(name.substr(0, slash) + "/index.html");
    names.insert(names.end(), private_folders.begin(), private_folders.end());
    site.announce(names);
    if (results.private_reports) site.keep(private_names_name, private_store);
    // The run's record, a line per QSO of the contest, made beside the pages
    // (as pieces: this run's QSO lines are written as the state holds them).
    // Out of memory there is said as anywhere: thrown on, once both end;
    // with no thread to be had (ulimit -u), made after the pages.
    std::deque<std::string> record_made;
    std::vector<std::string_view> record_pieces;
    std::exception_ptr failed;
    std::thread recording;
    try {
        recording = std::thread([&] {
            try {
                record_pieces = run_record_pieces(record, record_made);
            } catch (...) {
                failed = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        // No thread: the record is made below, after the pages.
    }
    try {
        write_entrants(site, results, logs, verdicts, changes, written, names.size());
    } catch (...) {
        if (recording.joinable()) recording.join();
        throw;
    }
    if (recording.joinable())
        recording.join();
    else
        record_pieces = run_record_pieces(record, record_made);
    if (failed) std::rethrow_exception(failed);
    for (const std::string& folder : private_folders) site.write(folder, private_folder_page(results));
    site.write("results.csv", results_csv(results, logs));
    site.write("changes.html", changes_page(changes, contest_title(results)));
    // The front page last: its links lead to pages already there; and the
    // record after it, so that it tells of pages written.
    for (std::size_t p = index.size(); p-- > 0;) site.write(index[p].name, index[p].html);
    site.write(record_name, record_pieces, results.private_reports);
    if (written) written(names.size(), names.size());
    const bool done = site.finish();
    for (const std::string& problem : site.problems()) std::fprintf(err, "%s\n", text::printable(problem).c_str());
    if (!site.usable()) return Published::nothing;
    return done && changes.base != SiteChanges::Base::unreadable ? Published::whole : Published::partly;
}

}  // namespace qrb::report
