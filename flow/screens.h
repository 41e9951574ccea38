// The screens of the flow outside the contact cycle: from program start to
// the home locator (title, information, printer question, main menu, band,
// scoring, page totals, entries per page), and the log menu.
#pragma once

#include "console/console.h"
#include "record/contest.h"
#include "record/step.h"

Step titlescreen(Contest& contest, Console& console);
Step infoscreen(Contest& contest, Console& console);
Step printerquestion(Contest& contest, Console& console);
Step mainmenu(Contest& contest, Console& console);
Step bandmenu(Contest& contest, Console& console);
Step scoringmenu(Contest& contest, Console& console);
Step pagetotalsquestion(Contest& contest, Console& console);
Step perpagemenu(Contest& contest, Console& console);

// The log menu: save, continue, total score, restart, quit.
// fromentry: entered at its first step (shows the page-total line when due);
// otherwise back at its second step after a declined confirmation.
Step logmenu(Contest& contest, Console& console, bool fromentry);
