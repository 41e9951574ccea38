// SPDX-License-Identifier: GPL-3.0-or-later
// The quit (or restart) confirmation on row 25.
#pragma once

#include "console/console.h"
#include "record/contest.h"
#include "record/step.h"

namespace qrb::console {

// Asks "Restart Qrbtally? " when contest.restarting is 1, else
// "Quit Qrbtally? ". Returns only when the answer is N; a Y throws
// RestartRequest or QuitRequest.
void confirm(record::Contest& contest, Console& console);

// Polls until the upper-case form of the key is Y or N and returns it; every
// other key is ignored and nothing is drawn meanwhile.
char poll_yes_no(record::Contest& contest, Console& console);

}  // namespace qrb::console
