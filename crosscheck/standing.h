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
void apply_rules(const ContestRules& rules, std::vector<ContestLog>& logs, Notes& notes);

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
}  // namespace qrb::crosscheck
