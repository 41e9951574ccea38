// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/standing.h"

#include <algorithm>
#include <map>
#include <string>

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
        log.check_log = is_check_log(rules, log.section, log.station.call);
        log.category = section;
        if (!log.check_log && !rules.categories.empty()) {
            const auto category = std::find_if(rules.categories.begin(), rules.categories.end(),
                                               [&](const Category& c) { return listed(c.sections, section); });
            if (category != rules.categories.end()) {
                log.category = category->name;
            } else {
                notes.say(log.file, log.line,
                          log.section.empty()
                              ? std::string("no PSect=: in no category of the rules, ranked on its own")
                              : "PSect=" + log.section + " is in no category of the rules: ranked on its own");
            }
        }
        kept.push_back(std::move(log));
    }
    logs = std::move(kept);
    if (rules.bands.empty()) header_multipliers(logs, notes);
}

}  // namespace qrb::crosscheck
