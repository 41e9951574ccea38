// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery from disk and printer faults: the two handlers and the step each
// tag resumes.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "record/contest.h"
#include "record/step.h"

namespace qrb::store {

// Report the fault on row 25 and return the step the tag resumes. `locked`:
// the code is 70 because another program holds the file.
record::Step disk_fault_handler(record::Contest& contest, console::Console& console, int16_t code,
                                bool locked = false);
record::Step printer_fault_handler(record::Contest& contest, console::Console& console);

// The row-25 message of a disk error code.
std::string disk_message(int16_t code, bool locked = false);

}  // namespace qrb::store
