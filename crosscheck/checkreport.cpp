// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/checkreport.h"

#include <algorithm>
#include <string>

#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::crosscheck {

namespace {

// One row of tab-separated fields, every text made printable so that a tab
// or a control byte from a log cannot break the row or reach a terminal.
class TsvRow {
public:
    void add(std::string_view text) {
        if (started_) text_ += '\t';
        started_ = true;
        text::append_printable(text_, text);
    }
    void add(long value) { add(std::to_string(value)); }
    void end(std::FILE* out) {
        text_ += '\n';
        std::fwrite(text_.data(), 1, text_.size(), out);
        text_.clear();
        started_ = false;
    }

private:
    std::string text_;
    bool started_ = false;
};

}  // namespace

void write_check_rows(std::FILE* out, const std::vector<ContestLog>& logs,
                    const std::vector<std::vector<Verdict>>& verdicts) {
    std::fprintf(out, "%s\n", check_row_columns);
    TsvRow row;
    for (std::size_t l = 0; l < logs.size(); ++l) {
        const ContestLog& log = logs[l];
        for (std::size_t q = 0; q < log.station.qsos.size(); ++q) {
            const CheckQso& qso = log.station.qsos[q];
            const Verdict& verdict = verdicts[l][q];
            row.add(log.station.call);
            row.add(log.station.band);
            row.add(log.file);
            row.add(qso.line);
            row.add(qso.when);
            row.add(qso.call);
            row.add(qso.locator);
            row.add(verdict.km ? std::to_string(*verdict.km) : "");
            row.add(status_name(verdict.status));
            row.add(verdict.points);
            row.add(qso.claimed);
            row.add(verdict.note);
            row.end(out);
        }
    }
}

std::vector<LogTally> rank_logs(const std::vector<ContestLog>& logs,
                                const std::vector<std::vector<Verdict>>& verdicts) {
    std::vector<LogTally> tallies(logs.size());
    for (std::size_t l = 0; l < logs.size(); ++l) {
        LogTally& tally = tallies[l];
        tally.log = l;
        for (std::size_t q = 0; q < verdicts[l].size(); ++q) {
            const Verdict& verdict = verdicts[l][q];
            ++tally.counts[static_cast<int>(verdict.status)];
            tally.checked += verdict.points;
            if (verdict.points > 0 && verdict.km && *verdict.km > tally.odx_km) {
                tally.odx_km = *verdict.km;
                tally.odx = q;
            }
        }
    }
    std::stable_sort(tallies.begin(), tallies.end(), [&](const LogTally& a, const LogTally& b) {
        const StationLog& x = logs[a.log].station;
        const StationLog& y = logs[b.log].station;
        if (x.band != y.band) return x.band < y.band;
        if (a.checked != b.checked) return a.checked > b.checked;
        return text::uppercase(x.call) < text::uppercase(y.call);
    });
    return tallies;
}

void write_check_summary(std::FILE* out, const std::vector<ContestLog>& logs,
                       const std::vector<std::vector<Verdict>>& verdicts) {
    std::fprintf(out, "%s\n", check_summary_columns);
    TsvRow row;
    int band = 0;
    long rank = 0;
    for (const LogTally& tally : rank_logs(logs, verdicts)) {
        const ContestLog& log = logs[tally.log];
        if (log.station.band != band) rank = 0;
        band = log.station.band;
        row.add(++rank);
        row.add(band);
        row.add(log.station.call);
        row.add(log.station.locator);
        row.add(static_cast<long>(log.station.qsos.size()));
        for (const long count : tally.counts) row.add(count);
        row.add(log.claimed_score);
        row.add(tally.checked);
        row.add(tally.odx_km >= 0 ? log.station.qsos[tally.odx].call : "");
        row.add(tally.odx_km >= 0 ? std::to_string(tally.odx_km) : "");
        row.end(out);
    }
}

}  // namespace qrb::crosscheck
