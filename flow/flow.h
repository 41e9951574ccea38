// SPDX-License-Identifier: GPL-3.0-or-later
// The flow: one loop runs step after step; each step returns the next.
#pragma once

#include "console/console.h"
#include "log/entrycycle.h"
#include "platform/disk.h"
#include "platform/printer.h"
#include "record/contest.h"
#include "record/step.h"

namespace qrb::flow {

struct Program {
    record::Contest& contest;
    console::Console& console;
    platform::Printer& printer;
    platform::Disk& disk;
    // The points of a contact, where not the screen's rule (log::locator_step).
    const log::ContactScorer* scorer = nullptr;
};

// Runs one step and returns the step that follows.
record::Step run_step(Program& program, record::Step step);

// Runs the flow from a step until the operator quits, on the given devices
// (the screen is shown before each use of them). Device faults go to the
// handler the current step armed, which names the step to resume; a
// confirmed restart resets the contest and goes back to the title screen.
void run_flow(Program& given, record::Step first = record::Step::start);

}  // namespace qrb::flow
