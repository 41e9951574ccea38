// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/totalscore.h"

#include "log/printedlog.h"
#include "record/faulttag.h"

namespace qrb::log {

// With the printer off it only beeps. The tag is set first, so a fault thrown while printing is
// marked as this step's.
record::Step total_score_step(record::Contest& contest, console::Console& console, platform::Printer& printer) {
    record::set_errcontext(contest, record::fault_tag::total_score);
    if (contest.printeron == 1)
        print_total_score(contest, printer);
    else
        console.beep();
    return record::Step::log_menu;
}

}  // namespace qrb::log
