// SPDX-License-Identifier: GPL-3.0-or-later
// "qrbtally export": a contest of the screen (its data file and the
// contacts' companion file beside it) written as a log to send: EDI
// (REG1TEST), ADIF or Cabrillo.
#pragma once

#include <cstdio>
#include <string>

#include "edi/edireader.h"
#include "record/contest.h"

namespace qrb::cli {

// What the screen never asks, from the options or a station file.
struct Station {
    std::string call;       // PCall, needed
    std::string section;    // PSect
    std::string operators;  // MOpe1
    std::string contest;    // TName
    std::string dates;      // TDate, YYYYMMDD;YYYYMMDD
};

// The contest as one log: the header from the contest and the station,
// with the claimed figures by the contest's rule; a QSO record per contact
// with its date, time, call, locator ("" for NIL), points and the contact
// number as the sent serial. The reports and the received serial, which
// the screen does not take, are empty. Every detail must be known.
edi::EdiLog contest_log(const record::Contest& contest, const Station& station);

// args are the words after "export"; returns the exit status.
int export_command(int argc, char** argv);
// The same on given streams (standard input is not read).
int export_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace qrb::cli
