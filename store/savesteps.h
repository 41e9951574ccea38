// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading: the file-name steps and the saving step.
#pragma once

#include "console/console.h"
#include "platform/disk.h"
#include "record/contest.h"
#include "record/step.h"
#include "store/journal.h"

namespace qrb::store {

record::Step save_name_step(record::Contest& contest, console::Console& console);
// A contest saved or loaded clears the journal, when there is one.
record::Step saving_step(record::Contest& contest, console::Console& console, platform::Disk& disk,
                         Journal* journal = nullptr);
record::Step load_name_step(record::Contest& contest, console::Console& console, platform::Disk& disk,
                            Journal* journal = nullptr);

}  // namespace qrb::store
