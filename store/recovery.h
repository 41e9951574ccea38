// Recovery from disk and printer faults: arming, the two handlers, and the
// step each tag resumes.
#pragma once

#include <cstdint>
#include <string>

#include "app/contest.h"
#include "app/step.h"
#include "console/console.h"

// Sets errcontext to the tag that names the step a fault handler resumes.
void arm(Contest& contest, const std::string& tag);

// Report the fault on row 25 and return the step the tag resumes.
Step diskfaulthandler(Contest& contest, Console& console, int16_t code);
Step printerfaulthandler(Contest& contest, Console& console);

// The row-25 message of a disk error code.
std::string diskmessage(int16_t code);
