// SPDX-License-Identifier: GPL-3.0-or-later
// One file -> the logs in it, whatever the format: EDI (REG1TEST), ADIF
// or Cabrillo, told apart by what the first lines hold, never by the
// file's name. Every log is handed over in the common form (EdiLog).
#pragma once

#include <string>
#include <vector>

#include "edi/bandlogs.h"
#include "edi/edireader.h"
#include "edi/linereader.h"

namespace qrb::edi {

enum class LogFormat { none, edi, adif, cabrillo };

// "EDI", "ADIF", "Cabrillo"; "" for none.
const char* format_name(LogFormat format);

// A line looked at before the format was known.
struct HeldLine {
    long number;
    std::string text;
    std::string cut;  // why the line was cut at the limit, or ""
};

struct FileLogs {
    LogFormat format = LogFormat::none;
    LineReader::Got ending = LineReader::Got::end;
    long records = 0;  // QSO records kept, one more than EdiLimits::records once past them
    int logs = 0;      // handed over
    // Of an input in no format: the lines looked at, for a caller that
    // reads what else it may be (a list of calls and locators).
    std::vector<HeldLine> held;
};

// Reads the whole input, each log to sink and, when records is given, its
// records to records one by one before it (its qsos then stay empty). An
// input holds a log of a format when, among its first 200 lines (room for
// a mail header), one starts an EDI log ([REG1TEST or [QSORecords), a
// Cabrillo log (START-OF-LOG:) or shows ADIF (<EOH>, <EOR>, <CALL:...>).
FileLogs read_file_logs(LineReader& in, const EdiReader::Sink& sink, const EdiReader::RecordSink& records = {},
                        EdiLimits limits = {}, const StationDefaults& defaults = {});

}  // namespace qrb::edi
