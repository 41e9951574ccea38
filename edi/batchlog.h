// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a contest log for the batch scorer: one "CALLSIGN LOCATOR" per
// line, or a log file (EDI, ADIF or Cabrillo) of one log or several.
#pragma once

#include <vector>

#include "edi/edireader.h"
#include "edi/linereader.h"
#include "edi/logfile.h"

namespace qrb::edi {

struct BatchInput {
    bool edi = false;  // a log file of one of the formats, not a list
    LogFormat format = LogFormat::none;
    // A list is one log with no header, its contacts as records holding a
    // call and a locator only.
    std::vector<EdiLog> logs;
    LineReader::Got ending = LineReader::Got::end;
};

// Reads the whole input: a log file of one of the formats read_file_logs
// knows (EDI, ADIF, Cabrillo) when its first lines show one, else a list.
BatchInput read_batch_logs(LineReader& in, EdiLimits limits = {}, const StationDefaults& defaults = {});

}  // namespace qrb::edi
