// The emergency save: when the program is stopped from outside (terminal
// closed, SIGTERM) with contacts not yet saved, they go to a new file.
#pragma once

#include <ctime>
#include <string>

#include "record/contest.h"

// Whether a shown contact is in no saved file.
bool needsrescue(const Contest& contest);

// The data file of the contest as it stood at its last shown result: a
// contact being entered when the program stopped is left out.
std::string rescuebytes(const Contest& contest);

// Writes the rescue file in dir (a new name, never an existing file) and
// returns its path; throws DiskFault when it cannot be written.
std::string writerescue(const Contest& contest, const std::string& dir, std::time_t now);
