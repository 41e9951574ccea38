// The log menu: save, continue, total score, restart, quit.
#pragma once

#include "console/console.h"
#include "record/contest.h"
#include "record/step.h"

// fromentry: entered at its first step (shows the page-total line when due);
// otherwise back at its second step after a declined confirmation.
Step logmenu(Contest& contest, Console& console, bool fromentry);
