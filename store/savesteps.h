// Saving and loading: the file-name steps and the saving step.
#pragma once

#include "app/contest.h"
#include "app/step.h"
#include "console/console.h"
#include "platform/disk.h"

Step savenamestep(Contest& contest, Console& console);
Step savingstep(Contest& contest, Console& console, Disk& disk);
Step loadnamestep(Contest& contest, Console& console, Disk& disk);
