// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/faulttag.h"

namespace qrb::record {

void set_errcontext(Contest& contest, std::string_view tag) { contest.errcontext = tag; }

Step resume_step(const Contest& contest, FaultKind kind) {
    for (const FaultResume& row : fault_resumes) {
        // Tag and handler must both match: "results" under a disk fault fits no row and ends at
        // the log menu.
        if (row.handler == kind && row.tag == contest.errcontext) return row.resumes;
    }
    return Step::log_menu;
}

}  // namespace qrb::record
