// SPDX-License-Identifier: GPL-3.0-or-later
// What the contest's rules make of the logs read: which are left out or
// are check logs, each log's results category and band multiplier, the
// contest period, and the settings the matching is run with.
#pragma once

#include <cstdio>
#include <optional>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "crosscheck/rules.h"

namespace qrb::crosscheck {

struct Period {
    long start = 0, end = 0;  // minutes since 2000-01-01 00:00 UTC, end not included
};

// The period the logs give without rules: the TDate= most of them give
// (the earlier on a tie), from the start of its first day to the end of
// its last, UTC; nothing when no log gives a usable one.
std::optional<Period> period_of_logs(const std::vector<ContestLog>& logs);

// Applies the rules to the logs: takes out the disqualified ones and those
// of a band outside the contest, and sets each log's category, check_log
// and multiplier. What deserves a look is said on err; the result is true
// when something was (status 1).
bool apply_rules(const ContestRules& rules, std::vector<ContestLog>& logs, std::FILE* err);

// The matching's settings under the rules, for these logs.
CrossCheckSettings settings_for(const ContestRules& rules, const std::vector<ContestLog>& logs);

}  // namespace qrb::crosscheck
