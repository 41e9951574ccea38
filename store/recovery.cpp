#include "store/recovery.h"

#include "console/confirm.h"
#include "console/numbers.h"

namespace {

void clearmessageline(Console& console) { showat(console, 25, 1, 7, 1, std::string(37, ' '), false); }

}  // namespace

std::string diskmessage(int16_t code) {
    switch (code) {
        case 53: return "Can't find it";
        case 70: return "The disk is write protected";
        case 61: return "Not enough space on disk";
        case 57: return "Disk read/write error";
        case 71: return "Disk not in drive";
        case 64: return "Illeagal filename";
        default: return "SOMETHING'S WRONG - ERROR " + freenumber(code);
    }
}

Step diskfaulthandler(Contest& contest, Console& console, int16_t code) {
    console.beep();
    clearmessageline(console);
    showat(console, 25, 1, 7, 4, diskmessage(code), false);
    if (contest.errcontext == "fileload") return Step::loadname;
    if (contest.errcontext == "fsave") return Step::savename;
    if (contest.errcontext == "saveret") return Step::another;
    // No disk step armed: keep the contest and offer the log menu, from
    // which it can be saved.
    return Step::logmenu;
}

Step printerfaulthandler(Contest& contest, Console& console) {
    console.beep();
    clearmessageline(console);
    showat(console, 25, 1, 7, 4, "Printer problem - Cancel printer? ", false);
    console.setcolour(23, 4);
    console.show("Y/N", false);
    if (pollyesno(console, contest) == 'Y') contest.printeron = 0;
    clearmessageline(console);
    if (contest.errcontext == "phdetails") return Step::details;
    if (contest.errcontext == "results") return Step::results;
    if (contest.errcontext == "totalscore") return Step::totalscore;
    return Step::logmenu;
}
