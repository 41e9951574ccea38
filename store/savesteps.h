// Saving and loading: the file-name steps and the saving step.
#pragma once

#include "console/console.h"
#include "platform/disk.h"
#include "record/contest.h"
#include "record/step.h"

Step savenamestep(Contest& contest, Console& console);
Step savingstep(Contest& contest, Console& console, Disk& disk);
Step loadnamestep(Contest& contest, Console& console, Disk& disk);
