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

void apply_entry_rules(const ContestRules& rules, const ContestLog& log, const StationLog& station,
                       std::vector<Verdict>& verdicts) {
    const auto outside = [&](Verdict& verdict, QsoStatus status, std::string why) {
        verdict = {status, 0, verdict.km, std::move(why), verdict.decided_by};
    };
    if (log.period)
        for (std::size_t q = 0; q < verdicts.size(); ++q) {
            const std::optional<long> minute = station.qsos[q].minute;
            if (verdicts[q].status == QsoStatus::error || verdicts[q].status == QsoStatus::out_of_period || !minute ||
                (*minute >= log.period->begin && *minute < log.period->end))
                continue;
            outside(verdicts[q], QsoStatus::out_of_period, "category '" + log.category + "' ran " + edi::edi_when(log.period->begin) + " to " +
                                     edi::edi_when(log.period->end - 1));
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
        const std::vector<Period> periods = operating_periods(*log.limit, minutes);
        std::string worked;
        for (const Period& p : periods)
            worked += (worked.empty() ? "" : ", ") + edi::edi_when(p.begin) + " to " + edi::edi_when(p.end);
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
                                     (log.limit->periods == 1 ? " period" : " periods") + "; the first worked: " +
                                     worked + ")");
        }
    }
    if (!rules.count_uniques)
        for (Verdict& verdict : verdicts)
            if (verdict.status == QsoStatus::unique && verdict.points != 0) {
                verdict.points = 0;
                verdict.note += std::string(verdict.note.empty() ? "" : "; ") +
                                "a QSO with a station that sent no log does not count in this contest";
            }
}

}  // namespace qrb::crosscheck
