// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/otherrecord.h"

#include <cstdlib>

#include "text/ascii.h"

namespace qrb::report {

OtherRecords::OtherRecords(const std::vector<crosscheck::ContestLog>& logs) : logs_(logs) {
    for (std::size_t l = 0; l < logs.size(); ++l)
        stations_.emplace(std::to_string(logs[l].station.band) + " " + text::uppercase(logs[l].station.call), l);
}

std::optional<std::size_t> OtherRecords::log_of(int band, const std::string& call) const {
    const auto found = stations_.find(std::to_string(band) + " " + text::uppercase(call));
    if (found == stations_.end()) return std::nullopt;
    return found->second;
}

std::optional<OtherRecord> OtherRecords::find(std::size_t l, std::size_t q, const crosscheck::Verdict& verdict) const {
    const crosscheck::StationLog& mine = logs_[l].station;
    const crosscheck::CheckQso& qso = mine.qsos[q];
    if (qso.error) return std::nullopt;
    // The call logged, else the call the note names (a busted call's truth).
    std::optional<std::size_t> other = log_of(mine.band, qso.call);
    if (!other) other = log_of(mine.band, verdict.note);
    if (!other || *other == l) return std::nullopt;
    const std::string self = text::uppercase(mine.call);
    std::optional<OtherRecord> best;
    long best_gap = 0;
    bool best_exact = false;  // a record of our own call goes before one of a near call
    const std::vector<crosscheck::CheckQso>& theirs = logs_[*other].station.qsos;
    for (std::size_t t = 0; t < theirs.size(); ++t) {
        const crosscheck::CheckQso& record = theirs[t];
        if (record.error) continue;
        const std::string call = text::uppercase(record.call);
        const bool exact = call == self;
        if (!exact && !crosscheck::near_call(call, self)) continue;
        const long gap = qso.minute && record.minute ? std::labs(*qso.minute - *record.minute) : 0;
        if (!best || (exact && !best_exact) || (exact == best_exact && gap < best_gap)) {
            best = OtherRecord{*other, t};
            best_gap = gap;
            best_exact = exact;
        }
    }
    return best;
}

}  // namespace qrb::report
