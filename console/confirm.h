// The quit (or restart) confirmation on row 25.
#pragma once

#include "app/contest.h"
#include "console/console.h"

// Thrown by confirm on "Y"; the flow's dispatcher acts on them, so nothing of
// the abandoned step ever resumes.
struct RestartRequest {};
struct QuitRequest {};

// Asks "Restart Qrbtally? " when contest.restarting is 1, else
// "Quit Qrbtally? ". Returns only when the answer is N.
void confirm(Console& console, Contest& contest);

// Polls until the upper-case form of the key is Y or N and returns it; every
// other key is ignored and nothing is drawn meanwhile.
char pollyesno(Console& console, Contest& contest);
