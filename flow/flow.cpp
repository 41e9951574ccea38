#include "flow/flow.h"

#include "flow/presentingdevices.h"
#include "flow/screens.h"
#include "log/entrycycle.h"
#include "log/totalscore.h"
#include "platform/faults.h"
#include "store/recovery.h"
#include "store/savesteps.h"

namespace {

Step programstart(Console& console) {
    // The screen starts as the text mode leaves it: all 25 rows blank in
    // white on black.
    console.setcolour(7, 0);
    console.cls();
    return Step::title;
}

void restart(Program& program) {
    program.console.stoptone();
    program.printer.close();
    resetcontest(program.contest);
}

void quit(Program& program) {
    program.console.setcolour(7, 0);
    program.console.cls();
    program.printer.close();
}

}  // namespace

Step runstep(Program& p, Step step) {
    Contest& c = p.contest;
    Console& con = p.console;
    switch (step) {
        case Step::start: return programstart(con);
        case Step::title: return titlescreen(c, con);
        case Step::info: return infoscreen(c, con);
        case Step::printerq: return printerquestion(c, con);
        case Step::mainmenu: return mainmenu(c, con);
        case Step::bandmenu: return bandmenu(c, con);
        case Step::scoringmenu: return scoringmenu(c, con);
        case Step::pagetotalsq: return pagetotalsquestion(c, con);
        case Step::perpagemenu: return perpagemenu(c, con);
        case Step::homeloc: return homelocatorentry(c, con);
        case Step::details: return detailsstep(c, con, p.printer);
        case Step::callsign: return callsignstep(c, con);
        case Step::locator: return locatorstep(c, con);
        case Step::results: return resultsstep(c, con, p.printer);
        case Step::another: return anotherstation(c, con);
        case Step::logmenu: return logmenu(c, con, true);
        case Step::logmenuagain: return logmenu(c, con, false);
        case Step::totalscore: return totalscorestep(c, con, p.printer);
        case Step::savename: return savenamestep(c, con);
        case Step::saving: return savingstep(c, con, p.disk);
        case Step::loadname: return loadnamestep(c, con, p.disk);
        case Step::quit: return Step::quit;
    }
    return Step::quit;
}

void runflow(Program& given, Step first) {
    PresentingPrinter printer(given.printer, given.console);
    PresentingDisk disk(given.disk, given.console);
    Program program{given.contest, given.console, printer, disk};
    Step step = first;
    while (step != Step::quit) {
        try {
            step = runstep(program, step);
        } catch (const DiskFault& fault) {
            step = diskfaulthandler(program.contest, program.console, fault.code);
        } catch (const PrinterFault&) {
            step = printerfaulthandler(program.contest, program.console);
        } catch (const RestartRequest&) {
            restart(program);
            step = Step::title;
        } catch (const QuitRequest&) {
            step = Step::quit;
        }
    }
    quit(program);
}
