// SPDX-License-Identifier: GPL-3.0-or-later
// What the site publishes, worked out once: the contest's name and period,
// every log's category, rank and page, in the order of the results.
#pragma once

#include <string>
#include <vector>

#include "crosscheck/checkreport.h"
#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "scoring/scorerule.h"

namespace qrb::report {

struct ReportSettings {
    scoring::Rule rule = scoring::Rule::iaru;
    std::string contest;  // the contest's name; "" takes the logs' TName
    std::string period;   // "" takes the logs' TDate
    // The category of each log, in the order of the logs; a missing or
    // empty one takes the log's PSect.
    std::vector<std::string> categories;
};

struct Entry {
    crosscheck::LogTally tally;  // tally.log is the log's index
    std::string category;        // in upper case; a check log's holds CHECK
    bool check_log = false;      // listed apart and not ranked
    long rank = 0;               // within band and category; 0 for a check log
    long kept = 0;               // QSOs that score: a status that keeps them, and points
    std::string folder;          // the band's folder: "144"
    std::string name;            // the call as a file name, without extension
};

struct Standings {
    std::string contest;
    std::string period;
    scoring::Rule rule = scoring::Rule::iaru;
    // By band, then category (check logs last), then rank.
    std::vector<Entry> entries;
};

Standings standings(const std::vector<crosscheck::ContestLog>& logs,
                    const std::vector<std::vector<crosscheck::Verdict>>& verdicts, const ReportSettings& settings);

// "2026-05-02 to 2026-05-03" from TDate=20260502;20260503; the text as it
// stands when it is not two such dates.
std::string period_of(const std::string& tdate);

// An entry's page, map and UBN text, from the site's top.
std::string page_path(const Entry& entry);
std::string map_path(const Entry& entry);
std::string text_path(const Entry& entry);

}  // namespace qrb::report
