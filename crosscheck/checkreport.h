// SPDX-License-Identifier: GPL-3.0-or-later
// What "qrbtally check" writes: one tab-separated row per QSO, or one row
// per log ranked by its checked score, each with a header row.
#pragma once

#include <cstdio>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"

namespace qrb::crosscheck {

inline constexpr const char* check_row_columns =
    "log\tband\tfile\tline\ttime\tcall\tlocator\tkm\tstatus\tpoints\tclaimed\tnote";
inline constexpr const char* check_summary_columns =
    "rank\tband\tlog\tlocator\tqsos\tconfirmed\tnot-in-log\tbusted-call\twrong-locator\tunique\tdupe\terror\t"
    "wrong-serial\twrong-report\ttime-mismatch\tout-of-period\tclaimed\tchecked\todx\todxkm";

// verdicts are in the shape of the logs.
void write_check_rows(std::FILE* out, const std::vector<ContestLog>& logs,
                    const std::vector<std::vector<Verdict>>& verdicts);

struct LogTally {
    std::size_t log = 0;  // index into the logs
    long counts[status_count] = {};
    long checked = 0;     // the sum of the points
    long odx_km = -1;     // the farthest QSO that scores; -1 when none does
    std::size_t odx = 0;  // its index in the log
};

// One tally per log, ranked: by band, then by checked score, the higher
// first, then by call.
std::vector<LogTally> rank_logs(const std::vector<ContestLog>& logs, const std::vector<std::vector<Verdict>>& verdicts);

void write_check_summary(std::FILE* out, const std::vector<ContestLog>& logs,
                       const std::vector<std::vector<Verdict>>& verdicts);

}  // namespace qrb::crosscheck
