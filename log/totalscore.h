// The total-score step of the log menu.
#pragma once

#include "app/contest.h"
#include "app/step.h"
#include "console/console.h"
#include "platform/printer.h"

Step totalscorestep(Contest& contest, Console& console, Printer& printer);
