// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/standing.h"

#include <algorithm>
#include <map>
#include <string>

#include "edi/callidentity.h"
#include "edi/edireader.h"
#include "edi/editime.h"
#include "text/ascii.h"
#include "text/printable.h"
#include "text/whole.h"

namespace qrb::crosscheck {

namespace {

bool listed(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The multiplier of each band from the logs' CQSOs=, where every log of the
// band states the same one; else 1, said.
void header_multipliers(std::vector<ContestLog>& logs, Notes& notes) {
    // Band -> each multiplier stated ("" for none or not one) -> the logs stating it.
    std::map<int, std::map<std::string, int>> bands;
    for (const ContestLog& log : logs) {
        const std::optional<int> m = text::whole_number(edi::value_part(log.claimed_qsos, 1), 1, 1000);
        ++bands[log.station.band][m ? std::to_string(*m) : ""];
    }
    std::map<int, int> multiplier;
    for (const auto& [band, values] : bands) {
        if (values.size() == 1 && !values.begin()->first.empty()) {
            multiplier[band] = std::stoi(values.begin()->first);
        } else if (values.size() > 1) {
            std::string counts;
            for (const auto& [value, count] : values)
                counts += (counts.empty() ? "" : ", ") + (value.empty() ? std::string("none") : value) + " in " +
                          text::counted(count, "log");
            notes.advise("qrbtally check", 0,
                         band_text(band) + ": the logs' CQSOs= do not agree on the band's multiplier (" + counts +
                             "): 1 is used; a rules file's [bands] sets it");
        }
    }
    for (ContestLog& log : logs) log.multiplier = multiplier.contains(log.station.band) ? multiplier[log.station.band] : 1;
}

// Whether the rules rank a log of this call (ranked_calls).
bool ranked(const ContestRules& rules, const std::string& call, edi::CallIdentity identity) {
    if (rules.ranked_calls.empty()) return true;
    const std::string station = rule_text(edi::station_of(call, identity));
    return std::any_of(rules.ranked_calls.begin(), rules.ranked_calls.end(), [&](const std::string& pattern) {
        return call_matches(pattern, call) || call_matches(pattern, station);
    });
}

bool takes_band(const Category& category, int band) {
    return category.bands.empty() || std::find(category.bands.begin(), category.bands.end(), band) != category.bands.end();
}

// The categories the log's section enters on its band: one ranking the
// band, one the sum of the entrant's bands, or both (the rules file keeps
// them from clashing).
void enter_categories(const ContestRules& rules, ContestLog& log, const std::string& section, Notes& notes) {
    const Category* band_category = nullptr;
    const Category* sum_category = nullptr;
    std::string refused;  // categories of the section that do not take the band
    for (const Category& category : rules.categories) {
        if (!listed(category.sections, section)) continue;
        if (!takes_band(category, log.station.band)) {
            refused += (refused.empty() ? "'" : ", '") + category.name + "'";
            continue;
        }
        (category.total == Total::sum ? sum_category : band_category) = &category;
    }
    const Category* entered = band_category ? band_category : sum_category;
    if (!entered) {
        // A section of no category is ranked on its own; one whose
        // categories leave out this band is a log sent in error.
        if (!refused.empty()) {
            notes.say(log.file, log.line,
                      "PSect=" + log.section + " enters only categories that do not take " +
                          band_text(log.station.band) + " (" + refused + "): this log is checked, not ranked");
            log.check_log = true;
        } else {
            notes.say(log.file, log.line,
                      log.section.empty()
                          ? std::string("no PSect=: in no category of the rules, ranked on its own")
                          : "PSect=" + log.section + " is in no category of the rules: ranked on its own");
        }
        return;
    }
    log.category = entered->name;
    log.band_ranked = band_category != nullptr;
    log.sum_category = sum_category ? sum_category->name : "";
    log.limit = entered->limit;
    log.period = entered->period;
}

}  // namespace

void apply_rules(const ContestRules& rules, std::vector<ContestLog>& logs, Notes& notes) {
    std::vector<ContestLog> kept;
    kept.reserve(logs.size());
    for (ContestLog& log : logs) {
        const std::string call = rule_text(log.station.call);
        if (listed(rules.disqualified_calls, call)) {
            notes.advise(log.file, log.line, log.station.call + " is disqualified by the rules: this log is left out");
            continue;
        }
        if (!rules.bands.empty()) {
            const auto band = std::find_if(rules.bands.begin(), rules.bands.end(),
                                           [&](const BandRule& b) { return b.band == log.station.band; });
            if (band == rules.bands.end()) {
                notes.say(log.file, log.line, band_text(log.station.band) + " is no band of this contest: left out");
                continue;
            }
            log.multiplier = band->multiplier;
        }
        const std::string section = rule_text(log.section);
        log.check_log = is_check_log(rules, log.section, log.station.call) || !ranked(rules, call, rules.matching.identity);
        log.category = section;
        if (!log.check_log && !rules.categories.empty()) enter_categories(rules, log, section, notes);
        if (log.limit && log.limit->best) {
            std::vector<long> minutes;
            for (const CheckQso& qso : log.station.qsos)
                if (qso.minute) minutes.push_back(*qso.minute);
            if (!best_periods_searchable(*log.limit, minutes)) {
                notes.say(log.file, log.line,
                          "too many QSO minutes (" + std::to_string(minutes.size()) +
                              ") for the exact search of the best operating periods: the first periods worked count");
                log.limit->best = false;
            }
        }
        kept.push_back(std::move(log));
    }
    logs = std::move(kept);
    if (rules.bands.empty()) header_multipliers(logs, notes);
}

std::vector<Period> operating_periods(const TimeLimit& limit, std::vector<long> minutes) {
    std::sort(minutes.begin(), minutes.end());
    std::vector<Period> periods;  // [begin, end] with end the last QSO's minute
    long used = 0;                // minutes of the periods before the last
    for (const long minute : minutes) {
        const bool parted = !periods.empty() && limit.periods > 1 && minute - periods.back().end >= limit.pause;
        if (periods.empty() || parted) {
            if (!periods.empty()) used += periods.back().end - periods.back().begin;
            if (static_cast<int>(periods.size()) == limit.periods || used >= limit.minutes) break;
            periods.push_back({minute, minute});
        } else if (used + minute - periods.back().begin > limit.minutes) {
            break;  // the hours run out: everything after is outside
        } else {
            periods.back().end = minute;
        }
    }
    return periods;
}

namespace {

// What a set of periods is worth: the points of its QSOs, then (among
// equal points) how many QSOs it keeps, so that a QSO scoring nothing is
// not put outside the hours for no gain.
struct Worth {
    long points = 0;
    long qsos = 0;
    bool operator==(const Worth&) const = default;
    bool operator<(const Worth& o) const { return points != o.points ? points < o.points : qsos < o.qsos; }
    Worth operator+(const Worth& o) const { return {points + o.points, qsos + o.qsos}; }
    Worth operator-(const Worth& o) const { return {points - o.points, qsos - o.qsos}; }
};

// The QSOs' distinct minutes, in time order, each with the worth of its QSOs.
std::vector<std::pair<long, Worth>> by_minute(std::vector<std::pair<long, long>> qsos) {
    std::sort(qsos.begin(), qsos.end());
    std::vector<std::pair<long, Worth>> minutes;
    for (const auto& [minute, points] : qsos) {
        if (minutes.empty() || minutes.back().first != minute) minutes.emplace_back(minute, Worth{});
        minutes.back().second = minutes.back().second + Worth{points, 1};
    }
    return minutes;
}

// The exact search's table holds periods x minutes x (hours + 1) worths,
// and its work is that times the minutes a period can reach back; past
// these it is not run (about 32 MB and a second).
constexpr long best_cells = 2'000'000;
constexpr long best_steps = 500'000'000;

bool best_searchable(const TimeLimit& limit, const std::vector<long>& times) {
    const long width = limit.minutes + 1;
    const long n = static_cast<long>(times.size());
    if ((n + 1) * (limit.periods + 1) > best_cells / width) return false;
    long steps = 0;
    std::size_t a = 0;
    for (std::size_t x = 0; x < times.size(); ++x) {
        while (times[x] - times[a] > limit.minutes) ++a;
        steps += static_cast<long>(x - a + 1) * width * limit.periods;
        if (steps > best_steps) return false;
    }
    return true;
}

std::vector<long> distinct_minutes(std::vector<long> minutes) {
    std::sort(minutes.begin(), minutes.end());
    minutes.erase(std::unique(minutes.begin(), minutes.end()), minutes.end());
    return minutes;
}

Worth worth_in(const std::vector<std::pair<long, Worth>>& minutes, const std::vector<Period>& periods) {
    Worth sum;
    for (const auto& m : minutes)
        if (std::any_of(periods.begin(), periods.end(),
                        [&](const Period& p) { return m.first >= p.begin && m.first <= p.end; }))
            sum = sum + m.second;
    return sum;
}

}  // namespace

bool best_periods_searchable(const TimeLimit& limit, const std::vector<long>& minutes) {
    return best_searchable(limit, distinct_minutes(minutes));
}

std::optional<std::vector<Period>> best_periods(const TimeLimit& limit, const std::vector<std::pair<long, long>>& qsos) {
    const std::vector<std::pair<long, Worth>> minutes = by_minute(qsos);
    std::vector<long> times;
    times.reserve(minutes.size());
    for (const auto& m : minutes) times.push_back(m.first);
    if (!best_searchable(limit, times)) return std::nullopt;
    const std::size_t n = times.size();
    const auto hours = static_cast<std::size_t>(limit.minutes);
    const auto periods = static_cast<std::size_t>(limit.periods);
    const auto length = [&](std::size_t a, std::size_t x) { return static_cast<std::size_t>(times[x] - times[a]); };
    // before[i]: the worth of minutes 0..i-1.
    std::vector<Worth> before(n + 1);
    for (std::size_t i = 0; i < n; ++i) before[i + 1] = before[i] + minutes[i].second;
    // ends[a]: how many minutes end at least a pause before minute a, so
    // that the periods before one starting there lie within them.
    std::vector<std::size_t> ends(n);
    for (std::size_t a = 0, i = 0; a < n; ++a) {
        while (i < a && times[i] <= times[a] - limit.pause) ++i;
        ends[a] = i;
    }
    // best[k][x][u]: the most that at most k periods within the first x
    // minutes, u minutes of operating at most in all, are worth: a
    // knapsack over intervals, each period ending at a minute and starting
    // at one within the hours before it. Row x = 0, and k = 0, are 0.
    std::vector<Worth> best((periods + 1) * (n + 1) * (hours + 1));
    const auto at = [&](std::size_t k, std::size_t x, std::size_t u) -> Worth& {
        return best[(k * (n + 1) + x) * (hours + 1) + u];
    };
    for (std::size_t k = 1; k <= periods; ++k)
        for (std::size_t x = 1; x <= n; ++x) {
            for (std::size_t u = 0; u <= hours; ++u) at(k, x, u) = std::max(at(k, x - 1, u), at(k - 1, x, u));
            for (std::size_t a = x; a-- > 0 && length(a, x - 1) <= hours;) {
                const Worth inside = before[x] - before[a];
                const std::size_t used = length(a, x - 1);
                for (std::size_t u = used; u <= hours; ++u)
                    at(k, x, u) = std::max(at(k, x, u), inside + at(k - 1, ends[a], u - used));
            }
        }
    // Back from the whole, among sets worth the same: fewer periods, then
    // the last ending earlier, then it starting earlier.
    std::vector<Period> chosen;
    std::size_t k = periods, x = n, u = hours;
    while (k > 0 && x > 0) {
        const Worth here = at(k, x, u);
        if (here == at(k - 1, x, u)) {
            --k;
        } else if (here == at(k, x - 1, u)) {
            --x;
        } else {
            const auto starts_here = [&](std::size_t a) {
                return length(a, x - 1) <= u && before[x] - before[a] + at(k - 1, ends[a], u - length(a, x - 1)) == here;
            };
            std::size_t a = 0;
            while (a + 1 < x && !starts_here(a)) ++a;
            chosen.push_back({times[a], times[x - 1]});
            u -= length(a, x - 1);
            x = ends[a];
            --k;
        }
    }
    std::reverse(chosen.begin(), chosen.end());
    return chosen;
}

void apply_entry_rules(const ContestRules& rules, const ContestLog& log, const StationLog& station,
                       std::vector<Verdict>& verdicts) {
    const auto outside = [&](Verdict& verdict, QsoStatus status, std::string why) {
        Verdict ruled{status, 0, verdict.km, std::move(why), verdict.decided_by};
        ruled.decided = verdict.decided;
        ruled.found = verdict.found;
        ruled.found_points = verdict.found_points;
        ruled.ruled_out = verdict.ruled_out + static_cast<std::int32_t>(verdict.points);
        verdict = std::move(ruled);
    };
    if (log.period)
        for (std::size_t q = 0; q < verdicts.size(); ++q) {
            const std::optional<long> minute = station.qsos[q].minute;
            if (verdicts[q].status == QsoStatus::error || verdicts[q].status == QsoStatus::out_of_period || !minute ||
                (*minute >= log.period->begin && *minute < log.period->end))
                continue;
            outside(verdicts[q], QsoStatus::out_of_period, "category '" + log.category + "' ran " +
                                                                   edi::utc_period(log.period->begin, log.period->end));
        }
    if (log.limit) {
        // Every QSO in the period shows the station on the air, whatever
        // its verdict; a record the logger marked bad does not.
        const auto on_air = [&](std::size_t q) {
            return station.qsos[q].minute && verdicts[q].status != QsoStatus::error &&
                   verdicts[q].status != QsoStatus::out_of_period;
        };
        std::vector<long> minutes;
        for (std::size_t q = 0; q < verdicts.size(); ++q)
            if (on_air(q)) minutes.push_back(*station.qsos[q].minute);
        std::vector<Period> periods = operating_periods(*log.limit, minutes);
        bool first = true;
        if (log.limit->best) {
            // The best periods by the points as they stand; the first
            // where they are worth as much (a tie goes to the earlier).
            std::vector<std::pair<long, long>> points;
            for (std::size_t q = 0; q < verdicts.size(); ++q)
                if (on_air(q))
                    points.emplace_back(*station.qsos[q].minute,
                                        status_scores(verdicts[q].status) &&
                                                (rules.count_uniques || verdicts[q].status != QsoStatus::unique)
                                            ? verdicts[q].points
                                            : 0);
            const std::optional<std::vector<Period>> best = best_periods(*log.limit, points);
            const std::vector<std::pair<long, Worth>> worths = by_minute(points);
            if (best && worth_in(worths, periods) < worth_in(worths, *best)) {
                periods = *best;
                first = false;
            }
        }
        std::string worked;
        for (const Period& p : periods)
            worked += (worked.empty() ? "" : ", ") + edi::utc_when(p.begin) + " to " + edi::utc_when(p.end);
        worked += " UTC";
        for (std::size_t q = 0; q < verdicts.size(); ++q) {
            if (!on_air(q)) continue;
            const long minute = *station.qsos[q].minute;
            if (std::any_of(periods.begin(), periods.end(),
                            [&](const Period& p) { return minute >= p.begin && minute <= p.end; }))
                continue;
            const int hours = log.limit->minutes / 60;
            outside(verdicts[q], QsoStatus::outside_hours, "outside this entrant's operating periods (" + std::to_string(hours) +
                                     (hours == 1 ? " hour" : " hours") + " in at most " +
                                     std::to_string(log.limit->periods) +
                                     (log.limit->periods == 1 ? " period" : " periods") +
                                     (first ? "; the first worked: " : "; the best worked: ") +
                                     worked + ")");
        }
    }
    if (!rules.count_uniques)
        for (Verdict& verdict : verdicts)
            if (verdict.status == QsoStatus::unique && verdict.points != 0) {
                verdict.ruled_out += static_cast<std::int32_t>(verdict.points);
                verdict.points = 0;
                verdict.add_note("a QSO with a station that sent no log does not count in this contest");
            }
}

}  // namespace qrb::crosscheck
