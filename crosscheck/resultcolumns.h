// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of the results, one table for every writer of them: check's
// --summary, the site's results.csv and its index's tables. A column is one
// line of the table (resultcolumns.cpp): its place and heading in each
// writer that shows it, and its value for a row.
#pragma once

#include <string>
#include <vector>

#include "crosscheck/checkreport.h"
#include "crosscheck/contestlogs.h"

namespace qrb::crosscheck {

enum class ResultWriter {
    summary,     // check --summary, tab-separated
    csv,         // results.csv
    index,       // the index's table of a band and category
    index_sums,  // the index's table of a category that ranks the sum of the bands
};
inline constexpr int result_writer_count = 4;

// One row of the results: a log on its band, or an entrant's sum of bands.
struct ResultRow {
    const std::vector<ContestLog>& logs;
    const std::vector<LogTally>& ranked;  // the tallies a sum's indices name
    const LogTally* tally = nullptr;      // a log's, or
    const EntrantTally* sum = nullptr;    // an entrant's sum
    // The tally's log, or the sum's first band's.
    const ContestLog& log() const { return logs[tally ? tally->log : ranked[sum->tallies.front()].log]; }
};

struct ResultCell {
    std::string text;
    bool number = false;  // a count or a score (right-aligned on a page); never an empty one
};

struct ResultColumn {
    // Names a column that a writer renders its own way (the index links
    // "call" and "bands"); the statuses' columns share "status".
    const char* key = "";
    std::string heading;
    ResultCell (*value)(const ResultRow& row, ResultWriter writer, int status) = nullptr;
    int status = -1;  // a status column's QsoStatus
    ResultCell cell(const ResultRow& row, ResultWriter writer) const { return value(row, writer, status); }
};

// The columns that a writer shows, in its order: a column per status where
// it shows the counts of the statuses.
const std::vector<ResultColumn>& result_columns(ResultWriter writer);

}  // namespace qrb::crosscheck
