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
    std::string folder;          // the band's folder: "144"
    std::string name;            // the call as a file name, without extension
    std::size_t station = 0;     // its station, in Standings::stations
};

// A station (PCall by the identity rule) over every band it sent a log of:
// the page that lists its bands and the UBN report of them all.
struct Station {
    std::string call;                  // the PCall of its first log
    std::string name;                  // as a file name, without extension
    std::vector<std::size_t> entries;  // its logs' entries, by band
    // It has a page of its own: it sent logs of several bands or is ranked
    // on a sum of bands. A station of one band has its band's page alone.
    bool paged = false;
};

struct Standings {
    std::string contest;
    std::string period;
    scoring::Rule rule = scoring::Rule::iaru;
    crosscheck::Scoring scoring = crosscheck::Scoring::points;  // how the rules make a score of the points
    // When the newest of the logs' files was last changed, UTC, as
    // "2026-05-09 18:30"; "" when no log came from a file. The pages say
    // it: the same logs give the same pages, which a re-run leaves as they are.
    std::string logs_up_to;
    // The results' status as every page's footer says it: "provisional"
    // or "final" (the rules' `results`, or check's --results over them).
    std::string status = "provisional";
    // By band, then category (check logs last), then rank.
    std::vector<Entry> entries;
    std::vector<std::size_t> entry_of_log;  // by the log's index: its entry
    // The tallies of `entries`, in their order, and the categories that
    // rank the sum of an entrant's bands (their tallies index both).
    std::vector<crosscheck::LogTally> ranked;
    std::vector<crosscheck::EntrantTally> sums;
    std::vector<Station> stations;  // in the order of their first entry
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
// A station's page and UBN report over all its bands.
std::string page_path(const Station& station);
std::string text_path(const Station& station);
// The path from a band's page to its station's page, and back.
std::string station_link(const Station& station);
std::string band_link(const Entry& entry);

}  // namespace qrb::report
