// The total-score step of the log menu.
#pragma once

#include "console/console.h"
#include "platform/printer.h"
#include "record/contest.h"
#include "record/step.h"

Step totalscorestep(Contest& contest, Console& console, Printer& printer);
