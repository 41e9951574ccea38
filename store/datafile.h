// The data file: the contest written as 12 lines plus one per contact.
#pragma once

#include <string>
#include <string_view>

#include "platform/disk.h"
#include "record/contest.h"

// The bytes of the data file for the contest.
std::string datafilebytes(const Contest& contest);
// Reads a data file's bytes into the contest; each value is stored as soon
// as it is read. Throws DiskFault (62 end of file, 6 overflow, ...).
void readdatafile(std::string_view bytes, Contest& contest);

// Write or read the file named contest.datafile.
void savedata(const Contest& contest, Disk& disk);
void loaddata(Contest& contest, Disk& disk);
