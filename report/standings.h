// SPDX-License-Identifier: GPL-3.0-or-later
// What the site publishes, worked out once: the contest's name and period,
// every log's category, rank and page, in the order of the results.
#pragma once

#include <string>
#include <vector>

#include "crosscheck/checkreport.h"
#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "crosscheck/rules.h"
#include "scoring/scorerule.h"

namespace qrb::report {

struct Entry {
    crosscheck::LogTally tally;  // tally.log is the log's index
    long kept = 0;               // QSOs that score: a status that keeps them, and points
    std::string folder;          // the band's folder: "144"
    std::string name;            // the call as a file name, without extension
};

struct Standings {
    std::string contest;
    std::string period;
    scoring::Rule rule = scoring::Rule::iaru;
    // When the newest of the logs' files was last changed, UTC, as
    // "2026-05-09 18:30"; "" when no log came from a file. The pages say
    // it: the same logs give the same pages, which a re-run leaves as they are.
    std::string logs_up_to;
    // By band, then category (check logs last), then rank.
    std::vector<Entry> entries;
};

// Ranked as the check's summary ranks (crosscheck::rank_logs), each log's
// category, check log and multiplier as the rules set them. The contest is
// the rules' name, else the TName most logs give; the period the one the
// check used.
Standings standings(const crosscheck::ContestRules& rules, const std::vector<crosscheck::ContestLog>& logs,
                    const std::vector<std::vector<crosscheck::Verdict>>& verdicts);

// A minute (since 2000-01-01 00:00 UTC) as the site shows it: "2026-05-02 14:10".
std::string minute_text(long minute);
// A period as the site shows it: whole UTC days as dates, "2026-05-02 to
// 2026-05-03" (one date for one day), else from and to the minute.
std::string period_text(const crosscheck::Period& period);
// A QSO's date and time as the site shows it: minute_text() of its minute,
// else, where they are no real date and time, as logged.
std::string time_text(const crosscheck::CheckQso& qso);

// An entry's page, map and UBN text, from the site's top.
std::string page_path(const Entry& entry);
std::string map_path(const Entry& entry);
std::string text_path(const Entry& entry);

}  // namespace qrb::report
