// SPDX-License-Identifier: GPL-3.0-or-later
// What the contest's rules make of the logs read: which are left out or
// are check logs, and each log's results category and band multiplier.
#pragma once

#include <cstdio>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/notes.h"
#include "crosscheck/rules.h"

namespace qrb::crosscheck {

// Applies the rules to the logs: takes out the disqualified ones and those
// of a band outside the contest, and sets each log's category, check_log
// and multiplier. What deserves a look is said in notes: a log left out by
// the rules or the band multipliers' disagreement as advisory notes, a log
// of a band outside the contest or of a section in no category as problems.
// The logs the rules disqualify are added to left_out, if given.
void apply_rules(const ContestRules& rules, std::vector<ContestLog>& logs, Notes& notes,
                 std::vector<LeftOut>* left_out = nullptr);

// What the rules make of a log's verdicts once the checker has given them
// (so the matching never sees it): a QSO outside its category's own period
// is out-of-period, one outside the operating periods its category's time
// limit counts is outside-hours, and both score 0; without count_uniques a
// unique QSO scores 0.
// Its QSOs are `station`.
void apply_entry_rules(const ContestRules& rules, const ContestLog& log, const StationLog& station,
                       std::vector<Verdict>& verdicts);

// The operating periods of a time-limited entry: the first periods worked,
// each from its first QSO to its last, a gap of at least limit.pause
// between two QSOs parting them, cut where the hours or the periods run
// out. `minutes` are the times of the QSOs that show the station on the
// air, in any order; the periods come in time order, ends included.
std::vector<Period> operating_periods(const TimeLimit& limit, std::vector<long> minutes);

// The periods of counted = "best": at most limit.periods of them, each
// from a QSO's minute to a QSO's minute, a pause apart, limit.minutes of
// operating at most in all, whose QSOs' points (minute, points, in any
// order) sum highest; among equals the one keeping more QSOs, then fewer
// periods, then the one ending earlier. Exact, by a dynamic programme over
// the distinct minutes; nullopt where that is past its bounds of memory
// and work (best_periods_searchable says so beforehand).
std::optional<std::vector<Period>> best_periods(const TimeLimit& limit, const std::vector<std::pair<long, long>>& qsos);
bool best_periods_searchable(const TimeLimit& limit, const std::vector<long>& minutes);
}  // namespace qrb::crosscheck
