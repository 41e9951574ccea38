// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/resultscsv.h"

#include "report/statuses.h"
#include "report/escape.h"

namespace qrb::report {

namespace {

class CsvRow {
public:
    explicit CsvRow(std::string& out) : out_(out) {}
    void add(std::string_view text) {
        if (started_) out_ += ',';
        started_ = true;
        out_ += csv_field(text);
    }
    void add(long value) { add(std::to_string(value)); }
    void end() {
        out_ += "\r\n";
        started_ = false;
    }

private:
    std::string& out_;
    bool started_ = false;
};

}  // namespace

std::string csv_field(std::string_view text) {
    std::string field = shown_text(text);
    // shown_text() has already turned a tab or CR into \x09 or \x0D.
    if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
        field.insert(0, 1, '\'');
    const bool quote = field.find_first_of(",\"") != std::string::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string results_csv(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs) {
    std::string out;
    out.reserve(256 + standings.entries.size() * 120);
    CsvRow row(out);
    for (const char* name : {"band", "category", "rank", "call", "locator", "qsos"}) row.add(name);
    for (const StatusLook& look : status_looks()) row.add(look.name);
    for (const char* name : {"claimed", "checked", "odx", "odxkm"}) row.add(name);
    row.end();
    for (const Entry& entry : standings.entries) {
        const crosscheck::ContestLog& log = logs[entry.tally.log];
        const crosscheck::LogTally& tally = entry.tally;
        row.add(log.station.band);
        row.add(log.check_log ? "check log" : log.category);
        row.add(log.check_log ? "" : std::to_string(entry.tally.rank));
        row.add(log.station.call);
        row.add(log.station.locator);
        row.add(static_cast<long>(log.station.qsos.size()));
        for (const StatusLook& look : status_looks()) row.add(tally.counts[static_cast<int>(look.status)]);
        row.add(log.claimed_score);
        row.add(tally.checked);
        row.add(tally.odx_km >= 0 ? log.station.qsos[tally.odx].call() : "");
        row.add(tally.odx_km >= 0 ? std::to_string(tally.odx_km) : "");
        row.end();
    }
    // The sums of the bands after them, their band the bands summed.
    for (const crosscheck::EntrantTally& sum : standings.sums) {
        row.add(crosscheck::bands_text(logs, standings.ranked, sum));
        row.add(sum.category);
        row.add(sum.rank);
        row.add(sum.call);
        row.add(logs[standings.ranked[sum.tallies.front()].log].station.locator);
        row.add(sum.qsos);
        for (const StatusLook& look : status_looks()) row.add(sum.counts[static_cast<int>(look.status)]);
        row.add("");
        row.add(sum.checked);
        row.add(sum.odx);
        row.add(sum.odx_km >= 0 ? std::to_string(sum.odx_km) : "");
        row.end();
    }
    return out;
}

}  // namespace qrb::report
