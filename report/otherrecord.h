// SPDX-License-Identifier: GPL-3.0-or-later
// The other station's record beside a QSO that lost points: in the log of
// the station worked (or of the call it probably was), the record of this
// station nearest in time. It shows the reader what the verdict was made
// from; the verdict itself is the checker's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"

namespace qrb::report {

struct OtherRecord {
    std::size_t log = 0;
    std::size_t qso = 0;
};

class OtherRecords {
public:
    explicit OtherRecords(const std::vector<crosscheck::ContestLog>& logs);

    // For QSO q of log l; nothing when no log of the contest holds one.
    std::optional<OtherRecord> find(std::size_t l, std::size_t q, const crosscheck::Verdict& verdict) const;

private:
    std::optional<std::size_t> log_of(int band, const std::string& call) const;
    // Of the records, the one nearest in time to the QSO.
    std::optional<OtherRecord> nearest(const crosscheck::CheckQso& qso, std::size_t other,
                                       const std::vector<std::size_t>& records) const;

    const std::vector<crosscheck::ContestLog>& logs_;
    std::unordered_map<std::string, std::size_t> stations_;  // "band CALL" -> log
    // By log: each call logged, in upper case -> its records (no ERROR ones).
    std::vector<std::unordered_map<std::string, std::vector<std::size_t>>> worked_;
};

}  // namespace qrb::report
