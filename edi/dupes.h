// SPDX-License-Identifier: GPL-3.0-or-later
// Which records of one log are QSOs that may score, the same for every
// command that checks logs. A record the logger marked ERROR is no QSO at
// all. Of the QSOs with one call the first counts and each later one is a
// dupe, whatever became of the first. Calls are compared without regard to
// case and otherwise as written: G4ABC/P is another station than G4ABC.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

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
    // The next record of the log, in the log's order; error is its ERROR mark.
    RecordStanding next(std::string_view call, bool error, long line);

private:
    std::unordered_map<std::string, long> first_;  // call in upper case -> line of its first QSO
};

}  // namespace qrb::edi
