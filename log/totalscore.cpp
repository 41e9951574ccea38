/*
 * Prints the total-score block, or beeps when the printer is off, then returns to the log menu.
 */
#include "log/totalscore.h"

#include "log/printedlog.h"
#include "record/faulttag.h"

Step totalscorestep(Contest& contest, Console& console, Printer& printer) {
    seterrcontext(contest, faulttag::totalscore);
    if (contest.printeron == 1)
        printtotalscore(contest, printer);
    else
        console.beep();
    return Step::logmenu;
}
