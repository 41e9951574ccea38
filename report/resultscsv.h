// SPDX-License-Identifier: GPL-3.0-or-later
// results.csv: one row per log, ranked as the front page, RFC 4180 with a
// header row, every field safe to open in a spreadsheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "report/standings.h"

namespace qrb::report {

// One field: its text as shown_text() gives it; a leading = + - @
// (or tab or CR) behind an apostrophe, so a spreadsheet never runs a log's
// text as a formula; quoted when it holds a comma, a quote or a blank at
// either end.
std::string csv_field(std::string_view text);

std::string results_csv(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs);

}  // namespace qrb::report
