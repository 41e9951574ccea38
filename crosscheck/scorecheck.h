// SPDX-License-Identifier: GPL-3.0-or-later
// "qrbtally score --check": a log's QSOs scored under a rule beside the
// points its file claims, as tab-separated rows, and a summary of the
// claimed totals beside ours.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "edi/callidentity.h"
#include "edi/dupes.h"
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

// One QSO of a log scored alone, as its row shows it.
struct ScoredQso {
    std::string km;                 // whole km under the rule, "" when not measured
    long whole_km = 0;
    long points = 0;                // times the multiplier; 0 when it does not count
    std::vector<std::string> notes; // what the note column joins
    bool flagged = false;           // a note worth a look
    bool counts = false;            // measured, no dupe, no ERROR
    edi::RecordKind kind = edi::RecordKind::qso;
    bool dupe_flag = false;         // the file's own dupe flag
    bool square = false;            // measured from the centre of a 4-character locator
};

// Every QSO of the log judged under the settings, in the log's order.
std::vector<ScoredQso> score_qsos(const CheckSettings& settings, const edi::EdiLog& log);

struct CheckCounts {
    long qsos = 0;     // QSOs that score: measured, no dupe, no ERROR
    long flagged = 0;  // rows with a note worth a look
};

// Writes the rows and the summary of one log to out, its QSOs judged by
// score_qsos().
CheckCounts write_check(const CheckSettings& settings, const edi::EdiLog& log, const std::vector<ScoredQso>& qsos,
                        std::FILE* out);

}  // namespace qrb::crosscheck
