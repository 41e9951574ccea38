// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/standings.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <optional>
#include <string_view>

#include "report/escape.h"
#include "edi/callidentity.h"
#include "edi/editime.h"

namespace qrb::report {

namespace {

// The value most logs give for the header key (the first such on a tie), or "".
std::string most_given(const std::vector<crosscheck::ContestLog>& logs, std::string_view key) {
    std::map<std::string, long> seen;
    std::string best;
    long most = 0;
    for (const crosscheck::ContestLog& log : logs) {
        const std::string value = log.header.value(key);
        // A log without this key casts no vote, so the result is empty only when no log gives a
        // value.
        if (value.empty()) continue;
        // The strict comparison keeps the value that reached the highest count first. For A, B, B,
        // A the best goes from A to B at the second B, and the later second A only equals that
        // count, so B stays.
        if (const long n = ++seen[value]; n > most) {
            most = n;
            best = value;
        }
    }
    return best;
}

// "2026-05-02", the date of a minute.
std::string date_text(long minute) { return edi::utc_when(minute).substr(0, 10); }

}  // namespace

std::string minute_text(long minute) { return edi::utc_when(minute); }

// Whole UTC days as dates, "2026-05-02 to 2026-05-03"; else from and to the minute.
std::string period_text(const crosscheck::Period& period) {
    constexpr long day = 1440;
    // Both ends must fall on a UTC midnight for dates alone to be exact. One end at any other
    // minute sends the whole period to the form with times.
    if (period.begin % day == 0 && period.end % day == 0) {
        const std::string first = date_text(period.begin);
        // The end is the midnight after the last day, so a day comes off before it is turned into
        // a date. Minutes 0 to 2880 give 2000-01-01 to 2000-01-02, and 0 to 1440 give one date,
        // since first and last are then equal.
        const std::string last = date_text(period.end - day);
        return first == last ? first : first + " to " + last;
    }
    return edi::utc_period(period.begin, period.end);
}


std::string time_text(const crosscheck::CheckQso& qso) { return qso.minute ? minute_text(*qso.minute) : std::string(qso.when()); }

std::string page_path(const Entry& entry) { return entry.folder + "/" + entry.name + ".html"; }
std::string map_path(const Entry& entry) { return entry.folder + "/" + entry.name + ".svg"; }
std::string text_path(const Entry& entry) { return entry.folder + "/" + entry.name + ".txt"; }
// A folder whose name is no band's, so it never meets a band's folder.
std::string page_path(const Station& station) { return "entrant/" + station.name + ".html"; }
std::string text_path(const Station& station) { return "entrant/" + station.name + ".txt"; }
// Band pages and station pages both lie exactly one folder below the site's top, so a single step
// up reaches the path the other page has from there. A deeper folder in page_path() would break
// both links.
std::string station_link(const Station& station) { return "../" + page_path(station); }
std::string band_link(const Entry& entry) { return "../" + page_path(entry); }

namespace {

// Takes the latest time among the logs that carry one and formats it in UTC, so the text doesn't
// depend on the time zone of the machine.
std::string newest_written(const std::vector<crosscheck::ContestLog>& logs) {
    std::optional<std::filesystem::file_time_type> newest;
    for (const crosscheck::ContestLog& log : logs)
        if (log.written && (!newest || *log.written > *newest)) newest = log.written;
    if (!newest) return "";
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it becomes a time_t.
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(*newest));
    std::tm utc{};
    if (::gmtime_r(&seconds, &utc) == nullptr) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
    return text;
}

}  // namespace

Standings standings(const crosscheck::ContestRules& rules, const std::vector<crosscheck::ContestLog>& logs,
                    const std::vector<std::vector<crosscheck::Verdict>>& verdicts) {
    Standings result;
    result.rule = rules.matching.rule;
    result.scoring = rules.scoring;
    result.contest = rules.name.empty() ? most_given(logs, "TName") : rules.name;
    result.logs_up_to = newest_written(logs);
    // The views copy no text, so the logs must stay unchanged until contest_period() has read
    // them.
    std::vector<std::string_view> tdates;
    tdates.reserve(logs.size());
    for (const crosscheck::ContestLog& log : logs) tdates.emplace_back(log.station.tdate);
    if (const std::optional<crosscheck::Period> period = crosscheck::contest_period(rules.matching, tdates))
        result.period = period_text(*period);

    result.ranked = crosscheck::rank_logs(rules, logs, verdicts);
    const std::vector<crosscheck::LogTally>& ranked = result.ranked;
    result.entries.reserve(ranked.size());
    // Filled by the log's index while the loop runs in ranked order, so it needs its full size
    // beforehand. It relies on rank_logs() giving a tally for each log: one left out would keep
    // entry 0.
    result.entry_of_log.resize(logs.size());
    std::map<std::string, std::size_t> stations;  // station -> its index
    for (const crosscheck::LogTally& tally : ranked) {
        const crosscheck::ContestLog& log = logs[tally.log];
        Entry entry;
        entry.tally = tally;
        entry.folder = std::to_string(log.station.band);
        entry.name = file_name_of_call(log.station.call);
        // Logs are grouped by the call as the identity rule reduces it, so differently written
        // calls can share one station.
        const std::string station = edi::station_of(log.station.call, rules.matching.identity);
        // The size before the push is the index the new station will get. emplace() leaves a known
        // station's index alone: the first station gets 0, the next 1, and another log of the
        // first finds 0 again with fresh false.
        const auto [at, fresh] = stations.emplace(station, result.stations.size());
        if (fresh) result.stations.push_back({log.station.call, file_name_of_call(station), {}});
        entry.station = at->second;
        // The entry isn't stored yet, so the current size is the index it is about to get. This
        // line and the next must stay ahead of the push_back.
        result.stations[at->second].entries.push_back(result.entries.size());
        result.entry_of_log[tally.log] = result.entries.size();
        result.entries.push_back(std::move(entry));
    }
    // A station's bands in band order, whatever its categories.
    for (Station& station : result.stations)
        std::stable_sort(station.entries.begin(), station.entries.end(), [&](std::size_t a, std::size_t b) {
            // The station holds entry indices, so the band is reached through the entry's tally
            // and its log. Entries of the same band compare equal and keep their order in the
            // results.
            return logs[result.entries[a].tally.log].station.band < logs[result.entries[b].tally.log].station.band;
        });
    // The sums' tallies index ranked, and they index entries as well because the loop above added
    // one entry per tally in the same order. Sorting or filtering either list alone would break
    // this.
    result.sums = crosscheck::rank_entrants(rules, logs, ranked);
    // This sets the flag for every station, so it must run before the sums, which only turn it on.
    // A station with one entry that is ranked in a sum gets false here and true below.
    for (Station& station : result.stations) station.paged = station.entries.size() > 1;
    for (const crosscheck::EntrantTally& sum : result.sums)
        result.stations[result.entries[sum.tallies.front()].station].paged = true;
    // The status is not set here and stays at its default until a caller changes it.
    return result;
}

}  // namespace qrb::report
