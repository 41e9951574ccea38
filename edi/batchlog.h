// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a contest log for the batch scorer: one "CALLSIGN LOCATOR" per
// line, or an EDI (REG1TEST) file of one log or several.
#pragma once

#include <vector>

#include "edi/edireader.h"
#include "edi/linereader.h"

namespace qrb::edi {

struct BatchInput {
    bool edi = false;
    // A list is one log with no header, its contacts as records holding a
    // call and a locator only.
    std::vector<EdiLog> logs;
    LineReader::Got ending = LineReader::Got::end;
};

// Reads the whole input: an EDI file when a [REG1TEST or [QSORecords line
// comes among its first lines (blank lines, a mail header or other words may
// stand before it), else a list.
BatchInput read_batch_logs(LineReader& in, EdiLimits limits = {});

}  // namespace qrb::edi
