// What "qrbtally check" writes: one tab-separated row per QSO, or one row
// per log ranked by its checked score, each with a header row.
#pragma once

#include <cstdio>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"

inline constexpr const char* checkrowcolumns =
    "log\tband\tfile\tline\ttime\tcall\tlocator\tkm\tstatus\tpoints\tclaimed\tnote";
inline constexpr const char* checksummarycolumns =
    "rank\tband\tlog\tlocator\tqsos\tconfirmed\tnot-in-log\tbusted-call\twrong-locator\tunique\tdupe\terror\t"
    "claimed\tchecked\todx\todxkm";

// verdicts are in the shape of the logs.
void writecheckrows(std::FILE* out, const std::vector<ContestLog>& logs,
                    const std::vector<std::vector<Verdict>>& verdicts);

struct LogTally {
    std::size_t log = 0;  // index into the logs
    long counts[statuscount] = {};
    long checked = 0;     // the sum of the points
    long odxkm = -1;      // the farthest QSO that scores; -1 when none does
    std::size_t odx = 0;  // its index in the log
};

// One tally per log, ranked: by band, then by checked score, the higher
// first, then by call.
std::vector<LogTally> ranklogs(const std::vector<ContestLog>& logs, const std::vector<std::vector<Verdict>>& verdicts);

void writechecksummary(std::FILE* out, const std::vector<ContestLog>& logs,
                       const std::vector<std::vector<Verdict>>& verdicts);
