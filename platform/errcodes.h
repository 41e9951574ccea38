// SPDX-License-Identifier: GPL-3.0-or-later
// The error codes of disk faults, and how the file system's errno values
// map onto them. The recovery shows the first six with messages of their
// own and every other code in its general message.
#pragma once

#include <cstdint>

namespace qrb::platform {

namespace disk_codes {
constexpr int16_t not_found = 53;        // the file to be read does not exist
constexpr int16_t write_protect = 70;    // read-only disk, permission; a file locked (DiskFault::locked)
constexpr int16_t disk_full = 61;        // no space left while writing
constexpr int16_t device_io = 57;        // the device failed a read or write
constexpr int16_t not_ready = 71;        // no medium, device not there
constexpr int16_t bad_name = 64;         // the text is not a usable file name
constexpr int16_t path_not_found = 76;   // a directory in the name is missing
constexpr int16_t access_mode = 75;      // a directory, or a read-only file, opened to write
constexpr int16_t cannot_create = 67;    // too many files open, directory full
constexpr int16_t unreadable = 72;       // the medium's format is not recognised
constexpr int16_t end_of_file = 62;      // the file ended before all its values
constexpr int16_t overflow = 6;          // a number does not fit its field
// Conditions of this system's own, shown in the general message.
constexpr int16_t too_large = 7;        // far larger than any data file: not read into memory
constexpr int16_t not_a_number = 13;     // a number field holds text that is no number
constexpr int16_t bad_count = 63;       // a contact count outside 0 to 1999
}  // namespace disk_codes

// The code for an errno value of a failed file-system call. ENOENT gives
// "file not found"; a caller that knows the missing part is a directory
// (creating a file) uses path_not_found instead.
int16_t disk_code(int err);

}  // namespace qrb::platform
