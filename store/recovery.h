// Recovery from disk and printer faults: the two handlers and the step each
// tag resumes.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "record/contest.h"
#include "record/step.h"

// Report the fault on row 25 and return the step the tag resumes.
Step diskfaulthandler(Contest& contest, Console& console, int16_t code);
Step printerfaulthandler(Contest& contest, Console& console);

// The row-25 message of a disk error code.
std::string diskmessage(int16_t code);
