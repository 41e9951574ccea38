// SPDX-License-Identifier: GPL-3.0-or-later
// "qrbtally score --check": a log's QSOs scored under a rule beside the
// points its file claims, as tab-separated rows, and a summary of the
// claimed totals beside ours.
#pragma once

#include <cstdio>
#include <string>

#include "edi/callidentity.h"
#include "edi/edireader.h"
#include "scoring/scorerule.h"

namespace qrb::crosscheck {

struct CheckSettings {
    scoring::Rule rule = scoring::Rule::iaru;
    int band = 144;
    std::string home;      // six characters, upper case
    int multiplier = 1;
    bool rows = true;      // the row per QSO
    bool summary = true;   // the claimed totals beside ours
    edi::CallIdentity identity = edi::CallIdentity::iaru;  // which calls are one station, for dupes
};

// The header row of the QSO rows.
inline constexpr const char* check_columns = "line\tcall\tlocator\tkm\tpoints\tclaimed\tnote";

struct CheckCounts {
    long qsos = 0;     // QSOs that score: measured, no dupe, no ERROR
    long flagged = 0;  // rows with a note worth a look
};

// Writes the rows and the summary of one log to out.
CheckCounts write_check(const CheckSettings& settings, const edi::EdiLog& log, std::FILE* out);

}  // namespace qrb::crosscheck
