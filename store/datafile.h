// SPDX-License-Identifier: GPL-3.0-or-later
// The data file: the contest written as 12 lines plus one per contact.
#pragma once

#include <string>
#include <string_view>

#include "platform/disk.h"
#include "record/contest.h"

namespace qrb::store {

// The bytes of the data file for the contest.
std::string datafile_bytes(const record::Contest& contest);
// Reads a data file's bytes into the contest; each value is stored as soon
// as it is read. Throws DiskFault (62 end of file, 6 overflow, ...).
void read_datafile(std::string_view bytes, record::Contest& contest);

// Write or read the file named contest.datafile; each returns the file's
// bytes. A save writes the contacts' companion file first (store/companion.h)
// where the data file is a plain file, so that a save cut off between the
// two leaves a companion file that still holds every contact of the data
// file. A load reads the data file alone.
std::string savedata(const record::Contest& contest, platform::Disk& disk);
std::string loaddata(record::Contest& contest, platform::Disk& disk);

}  // namespace qrb::store
