// SPDX-License-Identifier: GPL-3.0-or-later
// The emergency save: when the program is stopped from outside (terminal
// closed, SIGTERM) with contacts not yet saved, they go to a new file.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "record/contest.h"

namespace qrb::store {

// Whether a shown contact is in no saved file.
bool needs_rescue(const record::Contest& contest);

// The data file of the contest as it stood at its last shown result: a
// contact being entered when the program stopped is left out.
std::string rescue_bytes(const record::Contest& contest);

// Writes the rescue file in dir (a new name, never an existing file), with
// its contacts' companion file beside it, and returns its path; throws
// DiskFault when it cannot be written.
std::string write_rescue(const record::Contest& contest, const std::string& dir, std::time_t now);

// Where a rescue file may go, in the order tried: the working directory,
// the home directory (null or "" when unknown), this user's private
// directory (platform/savecopy.h; "" when there is none), which outlasts a
// reboot as /tmp does not.
std::vector<std::string> rescue_places(const char* home, const std::string& private_dir);

struct Rescued {
    bool needed = false;  // there were shown contacts in no saved file
    std::string path;     // the file written; "" when no place would take it
};

// Writes the rescue file in the first place that takes it.
Rescued rescue_contest(const record::Contest& contest, const std::vector<std::string>& places, std::time_t now);

// What the operator is told on standard error once the terminal is back;
// "" when nothing needed rescuing.
std::string rescue_notice(const record::Contest& contest, const Rescued& rescued);

}  // namespace qrb::store
