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

}  // namespace qrb::crosscheck
