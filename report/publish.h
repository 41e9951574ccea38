// SPDX-License-Identifier: GPL-3.0-or-later
// The results site of a checked contest, written into one directory:
// index.html, results.csv, and for each log its page, map and UBN text in
// the folder of its band.
#pragma once

#include <string>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "report/standings.h"

namespace qrb::report {

// Every problem met is one line in `problems`; true when the whole site
// was written.
bool publish(const std::string& dir, const std::vector<crosscheck::ContestLog>& logs,
             const std::vector<std::vector<crosscheck::Verdict>>& verdicts, const ReportSettings& settings,
             std::vector<std::string>& problems);

}  // namespace qrb::report
