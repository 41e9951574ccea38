// SPDX-License-Identifier: GPL-3.0-or-later
// The total-score step of the log menu.
#pragma once

#include "console/console.h"
#include "platform/printer.h"
#include "record/contest.h"
#include "record/step.h"

namespace qrb::log {

record::Step total_score_step(record::Contest& contest, console::Console& console, platform::Printer& printer);

}  // namespace qrb::log
