// SPDX-License-Identifier: GPL-3.0-or-later
// Which records of one log are QSOs that may score, the same for every
// command that checks logs. A record the logger marked ERROR is no QSO at
// all. A dupe repeats a QSO with the same station that counted; calls name
// stations by the identity rule and without regard to case. Where every QSO
// counts (a log scored alone) the first QSO with a station is the one.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "edi/callidentity.h"

namespace qrb::edi {

// The call a logger writes to mark a record bad: ERROR, in any case.
bool is_error_mark(std::string_view call);

enum class RecordKind { qso, dupe, error };

struct RecordStanding {
    RecordKind kind = RecordKind::qso;
    long first_line = 0;  // of a dupe: the line of the QSO it repeats
};

class DupeRule {
public:
    explicit DupeRule(CallIdentity identity = CallIdentity::iaru) : identity_(identity) {}

    // The next record of the log, in the log's order; error is its ERROR
    // mark, counts whether this QSO scores when it is no dupe (a QSO that
    // does not is never the one a later QSO repeats).
    RecordStanding next(std::string_view call, bool error, long line, bool counts = true);

private:
    CallIdentity identity_;
    std::unordered_map<std::string, long> first_;  // station -> line of its QSO that counted
};

}  // namespace qrb::edi
