// SPDX-License-Identifier: GPL-3.0-or-later
// The screens of the flow outside the contact cycle: from program start to
// the home locator (title, information, printer question, main menu, band,
// scoring, page totals, entries per page), and the log menu.
#pragma once

#include "console/console.h"
#include "record/contest.h"
#include "record/step.h"
#include "store/journal.h"

namespace qrb::flow {

record::Step title_screen(record::Contest& contest, console::Console& console);
record::Step info_screen(record::Contest& contest, console::Console& console);
record::Step printer_question(record::Contest& contest, console::Console& console);
// The printer question for a contest taken back from the journal: the answer
// leads to the contact screen, the contest's file name kept.
record::Step kept_printer_question(record::Contest& contest, console::Console& console);
record::Step main_menu(record::Contest& contest, console::Console& console);
record::Step band_menu(record::Contest& contest, console::Console& console);
record::Step scoring_menu(record::Contest& contest, console::Console& console);
record::Step pagetotals_question(record::Contest& contest, console::Console& console);
record::Step perpage_menu(record::Contest& contest, console::Console& console);

// Before the title screen, when the journal kept contacts not saved: take
// them back? Yes leads to the printer question of the contest taken back,
// no sets the journal aside and goes on to the title screen.
record::Step kept_question(record::Contest& contest, console::Console& console, store::Journal& journal);

// The log menu: save, continue, total score, restart, quit.
// from_entry: entered at its first step (shows the page-total line when due);
// otherwise back at its second step after a declined confirmation.
record::Step log_menu(record::Contest& contest, console::Console& console, bool from_entry);

}  // namespace qrb::flow
