// SPDX-License-Identifier: GPL-3.0-or-later
// "qrbtally score": a whole contest log scored, as the printed log the
// interactive program prints, or with --check as rows of our points beside
// the points the log claims.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "edi/bandlogs.h"
#include "edi/callidentity.h"
#include "scoring/scorerule.h"

namespace qrb::cli {

// args are the words after "score"; returns the exit status.
int score_command(int argc, char** argv);
// The same on given streams; `in` is read for the log "-".
int score_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

struct ScoreSettings {
    std::string home;                      // "" takes an EDI log's PWWLo=
    int band = 0;                          // 0 takes an EDI log's PBand=, else 144
    std::optional<scoring::Rule> rule;     // none: rsgb, or iaru for --check of an EDI file
    int perpage = 0;                       // 0: no page totals
    bool check = false;                    // rows and summary instead of the printed log
    bool summary_only = false;             // with check: the summary alone
    int multiplier = 1;                    // with check: points times this
    edi::CallIdentity identity = edi::CallIdentity::iaru;  // with check: which calls are one station
    bool escaped = false;                  // the printed log shown on a terminal: the log's
                                           // bytes outside printable ASCII as \xHH
    std::string name = "-";       // the log's name in messages
    std::string map;              // --map: the SVG file of each log's map; "" for none
    // --call, --locator, --section (and --band) for an ADIF or Cabrillo
    // log that does not give them; the file's own fields come first.
    edi::StationDefaults defaults;
};

// The file of one log's map: the name given, or in a file of several logs
// the band before the extension (map.svg: map-144.svg), and a second log of
// one band numbered after it (map-144-2.svg).
std::string map_file(const std::string& given, bool several, int band, int of_band);

// Scores the log read from in: output to out, messages to err. Returns 0
// when everything was scored, 1 when lines were skipped or flagged (or the
// output failed), 2 when the input was unreadable or held nothing to score.
int score_stream(const ScoreSettings& settings, std::FILE* in, std::FILE* out, std::FILE* err);

// The same for a log held in memory.
int score_log(const ScoreSettings& settings, const std::string& text, std::FILE* out, std::FILE* err);

}  // namespace qrb::cli
