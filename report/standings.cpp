// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/standings.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "report/escape.h"
#include "report/statuses.h"
#include "text/ascii.h"

namespace qrb::report {

namespace {

// The value most logs give for the header key (the first such on a tie), or "".
std::string most_given(const std::vector<crosscheck::ContestLog>& logs, std::string_view key) {
    std::map<std::string, long> seen;
    std::string best;
    long most = 0;
    for (const crosscheck::ContestLog& log : logs) {
        const std::string value = log.header.value(key);
        if (value.empty()) continue;
        if (const long n = ++seen[value]; n > most) {
            most = n;
            best = value;
        }
    }
    return best;
}

bool is_date(std::string_view text) { return text.size() == 8 && text::all_digits(text); }

std::string dashed(std::string_view date) {
    return std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" + std::string(date.substr(6));
}

}  // namespace

std::string period_of(const std::string& tdate) {
    const std::size_t semicolon = tdate.find(';');
    const std::string_view whole = tdate;
    const std::string_view from = whole.substr(0, semicolon);
    if (semicolon == std::string::npos) return is_date(from) ? dashed(from) : tdate;
    const std::string_view to = whole.substr(semicolon + 1);
    if (!is_date(from) || !is_date(to)) return tdate;
    return from == to ? dashed(from) : dashed(from) + " to " + dashed(to);
}

std::string page_path(const Entry& entry) { return entry.folder + "/" + entry.name + ".html"; }
std::string map_path(const Entry& entry) { return entry.folder + "/" + entry.name + ".svg"; }
std::string text_path(const Entry& entry) { return entry.folder + "/" + entry.name + ".txt"; }

Standings standings(const std::vector<crosscheck::ContestLog>& logs,
                    const std::vector<std::vector<crosscheck::Verdict>>& verdicts, const ReportSettings& settings) {
    Standings result;
    result.rule = settings.rule;
    result.contest = settings.contest.empty() ? most_given(logs, "TName") : settings.contest;
    result.period = settings.period.empty() ? period_of(most_given(logs, "TDate")) : settings.period;

    const std::vector<crosscheck::LogTally> ranked = crosscheck::rank_logs(logs, verdicts);
    result.entries.reserve(ranked.size());
    for (const crosscheck::LogTally& tally : ranked) {
        const crosscheck::ContestLog& log = logs[tally.log];
        Entry entry;
        entry.tally = tally;
        const std::string given = tally.log < settings.categories.size() ? settings.categories[tally.log] : "";
        entry.category = text::uppercase(given.empty() ? log.header.value("PSect") : given);
        // EDI's convention: a log sent for checking only says so in PSect.
        entry.check_log = entry.category.find("CHECK") != std::string::npos;
        for (const crosscheck::Verdict& verdict : verdicts[tally.log])
            entry.kept += !look_of(verdict.status).lost && verdict.points > 0 ? 1 : 0;
        entry.folder = std::to_string(log.station.band);
        entry.name = file_name_of_call(log.station.call);
        result.entries.push_back(std::move(entry));
    }
    // Within a band, by category (check logs last), keeping the ranking.
    std::stable_sort(result.entries.begin(), result.entries.end(), [&](const Entry& a, const Entry& b) {
        const int band_a = logs[a.tally.log].station.band, band_b = logs[b.tally.log].station.band;
        return std::tie(band_a, a.check_log, a.category) < std::tie(band_b, b.check_log, b.category);
    });
    long rank = 0;
    for (std::size_t n = 0; n < result.entries.size(); ++n) {
        Entry& entry = result.entries[n];
        const bool first = n == 0 || logs[result.entries[n - 1].tally.log].station.band !=
                                         logs[entry.tally.log].station.band ||
                           result.entries[n - 1].category != entry.category;
        rank = first ? 1 : rank + 1;
        entry.rank = entry.check_log ? 0 : rank;
    }
    return result;
}

}  // namespace qrb::report
