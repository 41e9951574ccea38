// SPDX-License-Identifier: GPL-3.0-or-later
// The results site of a checked contest, written into one directory:
// index.html, results.csv, and for each log its page, map and UBN text in
// the folder of its band.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "crosscheck/rules.h"
#include "report/standings.h"

namespace qrb::report {

enum class Published { whole, partly, nothing };

// How many of the site's files are written, of how many; from any thread.
using PagesWritten = std::function<void(std::size_t, std::size_t)>;

// The results' status and the time of this run.
struct ResultsRun {
    std::string status = "provisional";  // or "final"
    long now = 0;                         // minutes since 2000-01-01 00:00 UTC
    std::vector<crosscheck::LeftOut> left_out;  // the disqualified logs, listed on the index
};

// Every problem met is said on err as PATH: what. Over a site of an
// earlier run the pages list what changed since; an earlier run that
// cannot be read is said, and the site is written anew with no changes
// listed (partly).
Published publish(const std::string& dir, const crosscheck::ContestRules& rules,
                  const std::vector<crosscheck::ContestLog>& logs,
                  const std::vector<std::vector<crosscheck::Verdict>>& verdicts, std::FILE* err,
                  const ResultsRun& run = {}, const PagesWritten& written = {});

}  // namespace qrb::report
