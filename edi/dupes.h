// SPDX-License-Identifier: GPL-3.0-or-later
// Which records of one log are QSOs that may score, the same for every
// command that checks logs. A record the logger marked ERROR is no QSO at
// all. A dupe repeats a QSO with the same station that counted; calls name
// stations by the identity rule and without regard to case. Where every QSO
// counts (a log scored alone) the first QSO with a station is the one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "edi/callidentity.h"

namespace qrb::edi {

// The call a logger writes to mark a record bad: ERROR, in any case.
bool is_error_mark(std::string_view call);

enum class RecordKind { qso, dupe, error };

struct RecordStanding {
    RecordKind kind = RecordKind::qso;
    long first_line = 0;  // of a dupe: the line of the QSO it repeats
};

// The rule for one record, given where the log keeps the line of its
// first QSO with the station that counted.
RecordStanding standing_of(std::optional<long>& first_line, bool error, long line, bool counts);

class DupeRule {
public:
    explicit DupeRule(CallIdentity identity = CallIdentity::iaru) : identity_(identity) {}

    // The next record of the log, in the log's order; error is its ERROR
    // mark, counts whether this QSO scores when it is no dupe (a QSO that
    // does not is never the one a later QSO repeats).
    RecordStanding next(std::string_view call, bool error, long line, bool counts = true);

private:
    CallIdentity identity_;
    std::unordered_map<std::string, std::optional<long>> first_;  // station -> line of its QSO that counted
};

// The same rule where the stations are already numbered 0 to n - 1, as a
// cross-check numbers them, log after log with no map to build.
class StationDupes {
public:
    explicit StationDupes(std::size_t stations) : first_(stations), log_of_(stations, 0) {}

    // Forgets the last log's QSOs.
    void start_log() { ++log_; }
    RecordStanding next(std::size_t station, bool error, long line, bool counts = true) {
        if (log_of_[station] != log_) {
            log_of_[station] = log_;
            first_[station].reset();
        }
        return standing_of(first_[station], error, line, counts);
    }

private:
    std::vector<std::optional<long>> first_;  // by station: line of its QSO that counted in this log
    std::vector<std::size_t> log_of_;         // by station: the log first_ belongs to
    std::size_t log_ = 0;
};

}  // namespace qrb::edi
