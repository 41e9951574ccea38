// SPDX-License-Identifier: GPL-3.0-or-later
// The verdicts of a cross-check and their notes, from a finished matching:
// each log's QSOs judged in turn (period, dupes, the link each record got),
// a batch of logs side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crosscheck/crosscheck.h"
#include "crosscheck/matching.h"
#include "crosscheck/profile.h"
#include "edi/dupes.h"

namespace qrb::crosscheck {

// A record's time as logged, else as its minute reads, else "no time".
std::string logged_when(const CheckQso& qso);

class Judge {
public:
    Judge(const Matching& matching, const Profiles& profiles) : matching_(matching), profiles_(profiles) {}

    // The verdicts of each log in turn, handed to each(log, verdicts): only
    // a batch of logs' are held at a time. The matching is done; judging
    // only reads it, so the logs of a batch are judged side by side, and
    // handed over in their order.
    void each_log(const JudgedLog& each, const JudgedLog& side_by_side) const;

private:
    void judge_log(std::size_t l, const std::optional<Period>& period, edi::StationDupes& dupes,
                   std::vector<Verdict>& verdicts) const;
    Verdict judge(std::uint32_t at) const;
    Verdict unmatched(std::uint32_t at) const;
    Verdict paired(std::uint32_t at, const Match& match) const;
    Verdict late(std::uint32_t at, const Match& match) const;
    void measured(int l, const CheckQso& qso, Verdict& verdict) const;
    Verdict::Record record_of(std::uint32_t at) const;
    Verdict noted(QsoStatus status, std::string start, std::uint32_t at) const;

    const Matching& matching_;
    const Profiles& profiles_;
};

}  // namespace qrb::crosscheck
