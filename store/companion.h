// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts' companion file: what the screen showed of every counted
// contact (when it was counted, the locator as typed, distance, bearing,
// points, whether it was a duplicate), kept beside the data file under the
// data file's name with ".QSO" added. The data file keeps only the
// callsigns; a load reads both and takes the details only when they belong
// to the contest the data file holds.
//
//   qrbtally contacts 1
//   band 144
//   rule 0
//   home IO91WB
//   count 2
//   1 2027-01-04T19:15:02Z =G4ABC IO92AB 123 245 5 0
//   2 ? =F6XYZ                     (a contact whose details are not known)
//   end 2
//
// Lines end with LF. A callsign is written after "=" with every byte
// outside printable ASCII, the blank and "%" as %XX, so a line splits at
// its blanks whatever the callsign holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk.h"
#include "record/contest.h"

namespace qrb::store {

// The companion file of a data file.
std::string companion_name(std::string_view datafile);

// The line of contact n (without its line end), and the contact read back
// from one: nothing when the line is not one the writer makes. The call is
// the callsign the line names.
std::string contact_line(int n, std::string_view call, const record::ContactDetails& details);
struct ContactLine {
    int n = 0;
    std::string call;
    record::ContactDetails details;  // known 0 for a "?" line
};
std::optional<ContactLine> read_contact_line(std::string_view line);

// The companion file of the first `count` contacts of the contest.
std::string companion_bytes(const record::Contest& contest, int count);

// Why a companion file's details were not taken; "" when they were.
// Each detail of contacts 1 to qsocount is taken only when the file is whole
// (its end line), is of the contest's band, rule and home locator, and names
// the same callsigns in the same order; it may hold more contacts than the
// data file (a save cut off between the two files), which are left out.
std::string take_details(std::string_view bytes, record::Contest& contest);

// Forgets the details of every contact (a data file read without them).
void forget_details(record::Contest& contest);
// Whether a detail of contacts 1 to qsocount is not known.
bool details_missing(const record::Contest& contest);

enum class DetailsRead { known, missing, set_aside };
// After a load: reads the companion file of contest.datafile into the
// details. A file that is missing leaves the details unknown; one that is
// not the contest's (damaged, cut short, of another contest, hostile) is
// set aside under another name and leaves them unknown too. Never throws
// a disk fault: the data file alone is the contest.
DetailsRead load_details(record::Contest& contest, platform::Disk& disk);

// The row-25 message after a load, "" when every detail is known.
std::string_view details_message(DetailsRead read);

}  // namespace qrb::store
