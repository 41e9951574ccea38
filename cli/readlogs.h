// SPDX-License-Identifier: GPL-3.0-or-later
// What the manager's commands share: the contest's rules file read, the
// station's options for a format that does not carry them, and one named
// input read whole into its logs, its problems said.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "crosscheck/rules.h"
#include "edi/bandlogs.h"
#include "edi/edireader.h"
#include "edi/logfile.h"

namespace qrb::cli {

// The rules of the file given ("-": in), or the IARU Region 1 defaults
// when none is; false, after saying why on err, when the file cannot be used.
bool contest_rules(const std::optional<std::string>& file, crosscheck::ContestRules& rules, std::FILE* in,
                   std::FILE* err);

// --call, --locator, --section and --band into defaults; "" when they are
// usable, else what is wrong.
std::string station_defaults(const ParsedWords& parsed, edi::StationDefaults& defaults);

// Reads the log file at path ("-": in) into logs, each problem said on err
// as FILE:LINE: what, flagged set when one is. False, with why said, when
// the input cannot be read or holds no log of a known format; format is
// then none.
bool read_named_logs(const std::string& path, std::FILE* in, std::FILE* err, const edi::StationDefaults& defaults,
                     std::vector<edi::EdiLog>& logs, bool& flagged, edi::LogFormat* format = nullptr);

}  // namespace qrb::cli
