// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/otherrecord.h"

#include <algorithm>
#include <cstdlib>

#include "text/ascii.h"

namespace qrb::report {

// Finds, for one QSO, the record of it in the other station's log. The constructor indexes the
// logs once: band and call lead to a log, and within each log a call leads to the positions of its
// records. find picks the log through log_of, gathers candidate records from worked_ and leaves
// the choice by time to nearest. The logs are held by reference and the indexes are positions in
// them, so they must outlive this object and stay unchanged.
OtherRecords::OtherRecords(const std::vector<crosscheck::ContestLog>& logs) : logs_(logs), worked_(logs.size()) {
    for (std::size_t l = 0; l < logs.size(); ++l) {
        const crosscheck::StationLog& station = logs[l].station;
        // emplace keeps the first log where two share a band and call; log_of never returns the
        // later one.
        stations_.emplace(std::to_string(station.band) + " " + text::uppercase(station.call), l);
        for (std::size_t q = 0; q < station.qsos.size(); ++q)
            if (!station.qsos[q].error) worked_[l][text::uppercase(station.qsos[q].call)].push_back(q);
    }
}

std::optional<std::size_t> OtherRecords::log_of(int band, const std::string& call) const {
    const auto found = stations_.find(std::to_string(band) + " " + text::uppercase(call));
    if (found == stations_.end()) return std::nullopt;
    return found->second;
}

std::optional<OtherRecord> OtherRecords::nearest(const crosscheck::CheckQso& qso, std::size_t other,
                                                 const std::vector<std::size_t>& records) const {
    std::optional<OtherRecord> best;
    long best_gap = 0;
    for (const std::size_t t : records) {
        const crosscheck::CheckQso& record = logs_[other].station.qsos[t];
        // A minute missing on either side counts as a gap of 0, level with an exact match.
        const long gap = qso.minute && record.minute ? std::labs(*qso.minute - *record.minute) : 0;
        if (!best || gap < best_gap) {
            best = OtherRecord{other, t};
            best_gap = gap;
        }
    }
    return best;
}

std::optional<OtherRecord> OtherRecords::find(std::size_t l, std::size_t q, const crosscheck::Verdict& verdict) const {
    const crosscheck::StationLog& mine = logs_[l].station;
    const crosscheck::CheckQso& qso = mine.qsos[q];
    if (qso.error) return std::nullopt;
    // The call logged, else the call the note names (a busted call's truth).
    std::optional<std::size_t> other = log_of(mine.band, qso.call);
    if (!other) other = log_of(mine.band, verdict.note);
    if (!other || *other == l) return std::nullopt;
    // A record of our own call, else of a call near it (they busted ours).
    const std::string self = text::uppercase(mine.call);
    const auto& worked = worked_[*other];
    // An exact record ends the search, even where a near call was logged closer in time.
    if (const auto exact = worked.find(self); exact != worked.end()) return nearest(qso, *other, exact->second);
    std::vector<std::size_t> near;
    for (const auto& [call, records] : worked)
        if (crosscheck::near_call(call, self)) near.insert(near.end(), records.begin(), records.end());
    std::sort(near.begin(), near.end());  // the first of equal gaps, whatever the map's order
    return nearest(qso, *other, near);
}

}  // namespace qrb::report
