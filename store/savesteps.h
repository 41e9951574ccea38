// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading: the file-name steps and the saving step.
#pragma once

#include "console/console.h"
#include "platform/disk.h"
#include "record/contest.h"
#include "record/step.h"

namespace qrb::store {

record::Step save_name_step(record::Contest& contest, console::Console& console);
record::Step saving_step(record::Contest& contest, console::Console& console, platform::Disk& disk);
record::Step load_name_step(record::Contest& contest, console::Console& console, platform::Disk& disk);

}  // namespace qrb::store
