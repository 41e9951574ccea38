// SPDX-License-Identifier: GPL-3.0-or-later
// The contact cycle: home locator, details, callsign, locator, results and
// the another-station prompt.
#pragma once

#include <functional>

#include "console/console.h"
#include "platform/printer.h"
#include "record/contest.h"
#include "record/step.h"

namespace qrb::log {

record::Step home_locator_entry(record::Contest& contest, console::Console& console);
record::Step details_step(record::Contest& contest, console::Console& console, platform::Printer& printer);
record::Step callsign_step(record::Contest& contest, console::Console& console);
// What a contact scores once its distance and bearing are worked out: its
// points and the longest distance. The screen's rule unless a command that
// prints a whole log gives another.
using ContactScorer = std::function<void(record::Contest&)>;
record::Step locator_step(record::Contest& contest, console::Console& console, const ContactScorer* scorer = nullptr);
record::Step results_step(record::Contest& contest, console::Console& console, platform::Printer& printer);
record::Step another_station(record::Contest& contest, console::Console& console);

}  // namespace qrb::log
