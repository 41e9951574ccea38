/*
 * Turns a disk or printer fault into a message on row 25 and the step to go on from. Both handlers
 * beep, blank the message area, show their text and leave the choice of step to resumestep, which
 * gets the contest and the kind of fault.
 */
#include "store/recovery.h"

#include "console/confirm.h"
#include "console/numbers.h"
#include "platform/errcodes.h"
#include "record/faulttag.h"

namespace {

// 37 blanks cover the printer prompt exactly: 34 characters of question and 3 of Y/N.
void clearmessageline(Console& console) { showat(console, 25, 1, 7, 1, std::string(37, ' '), false); }

}  // namespace

std::string diskmessage(int16_t code) {
    switch (code) {
        case diskcodes::notfound: return "Can't find it";
        case diskcodes::writeprotect: return "The disk is write protected";
        case diskcodes::diskfull: return "Not enough space on disk";
        case diskcodes::deviceio: return "Disk read/write error";
        case diskcodes::notready: return "Disk not in drive";
        case diskcodes::badname: return "Illeagal filename";
        default: return "SOMETHING'S WRONG - ERROR " + freenumber(code);
    }
}

Step diskfaulthandler(Contest& contest, Console& console, int16_t code) {
    console.beep();
    clearmessageline(console);
    showat(console, 25, 1, 7, 4, diskmessage(code), false);
    return resumestep(contest, FaultKind::disk);
}

Step printerfaulthandler(Contest& contest, Console& console) {
    console.beep();
    clearmessageline(console);
    showat(console, 25, 1, 7, 4, "Printer problem - Cancel printer? ", false);
    console.setcolour(23, 4);
    console.show("Y/N", false);
    // An answer other than Y leaves printeron as it was; the resumed step is chosen the same way
    // for both answers.
    if (pollyesno(contest, console) == 'Y') contest.printeron = 0;
    clearmessageline(console);
    return resumestep(contest, FaultKind::printer);
}
