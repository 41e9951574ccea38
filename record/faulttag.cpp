/*
 * Looks up the stored tag together with the fault kind: a disk fault under "results" matches no
 * row and gives logmenu.
 */
#include "record/faulttag.h"

void seterrcontext(Contest& contest, std::string_view tag) { contest.errcontext = tag; }

Step resumestep(const Contest& contest, FaultKind kind) {
    for (const FaultResume& row : faultresumes) {
        if (row.handler == kind && row.tag == contest.errcontext) return row.resumes;
    }
    return Step::logmenu;
}
