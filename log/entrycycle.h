// The contact cycle: home locator, details, callsign, locator, results and
// the another-station prompt.
#pragma once

#include "console/console.h"
#include "platform/printer.h"
#include "record/contest.h"
#include "record/step.h"

Step homelocatorentry(Contest& contest, Console& console);
Step detailsstep(Contest& contest, Console& console, Printer& printer);
Step callsignstep(Contest& contest, Console& console);
Step locatorstep(Contest& contest, Console& console);
Step resultsstep(Contest& contest, Console& console, Printer& printer);
Step anotherstation(Contest& contest, Console& console);
