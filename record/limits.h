// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of a contest log, the same at the keyboard, in a data file and
// in the commands without the screen.
#pragma once

#include <cstdint>

namespace qrb::record {

// Contacts one contest holds; the callsign table keeps them at 1 to 1999.
constexpr int16_t max_contacts = 1999;
// Characters of a callsign field.
constexpr int call_length = 13;
// Characters of a Maidenhead locator (two fields, two squares, two subsquares).
constexpr int locator_length = 6;
// Characters of the file-name field of the save and load prompts.
constexpr int file_name_length = 30;

}  // namespace qrb::record
