// Steps not built yet: each shows its name and waits for a key.
#include "app/logmenu.h"
#include "app/setupscreens.h"
#include "log/entrycycle.h"
#include "log/totalscore.h"
#include "store/recovery.h"
#include "store/savesteps.h"

namespace {
// Draws the step's name on a cleared screen and returns next. The key that readkey gives is
// dropped, so the operator makes no choice here: the caller's arguments alone fix the order of the
// steps.
Step placeholder(Console& console, Step step, Step next) {
    console.setcolour(7, 1);
    console.cls();
    console.locate(12, 20);
    console.show(std::string("[") + stepname(step) + "] press a key", false);
    console.readkey();
    return next;
}
}  // namespace

// From title on, the returned steps form one chain: info, printerq, mainmenu, bandmenu,
// scoringmenu, pagetotalsq, homeloc, details, callsign, locator, results, another, logmenu, quit.
// The Contest parameters are unnamed, so these steps neither read nor change the contest.
Step titlescreen(Contest&, Console& c) { return placeholder(c, Step::title, Step::info); }
Step infoscreen(Contest&, Console& c) { return placeholder(c, Step::info, Step::printerq); }
Step printerquestion(Contest&, Console& c) { return placeholder(c, Step::printerq, Step::mainmenu); }
Step mainmenu(Contest&, Console& c) { return placeholder(c, Step::mainmenu, Step::bandmenu); }
Step bandmenu(Contest&, Console& c) { return placeholder(c, Step::bandmenu, Step::scoringmenu); }
Step scoringmenu(Contest&, Console& c) { return placeholder(c, Step::scoringmenu, Step::pagetotalsq); }
Step pagetotalsquestion(Contest&, Console& c) { return placeholder(c, Step::pagetotalsq, Step::homeloc); }
// No step here returns perpagemenu. When it is entered, it joins the chain at homeloc, just as
// pagetotalsq does.
Step perpagemenu(Contest&, Console& c) { return placeholder(c, Step::perpagemenu, Step::homeloc); }
Step logmenu(Contest&, Console& c, bool) { return placeholder(c, Step::logmenu, Step::quit); }
Step homelocatorentry(Contest&, Console& c) { return placeholder(c, Step::homeloc, Step::details); }
Step detailsstep(Contest&, Console& c, Printer&) { return placeholder(c, Step::details, Step::callsign); }
Step callsignstep(Contest&, Console& c) { return placeholder(c, Step::callsign, Step::locator); }
Step locatorstep(Contest&, Console& c) { return placeholder(c, Step::locator, Step::results); }
Step resultsstep(Contest&, Console& c, Printer&) { return placeholder(c, Step::results, Step::another); }
Step anotherstation(Contest&, Console& c) { return placeholder(c, Step::another, Step::logmenu); }
// This step and saving both lead to logmenu, while loadname goes to details and so passes over
// homeloc.
Step totalscorestep(Contest&, Console& c, Printer&) { return placeholder(c, Step::totalscore, Step::logmenu); }
Step savenamestep(Contest&, Console& c) { return placeholder(c, Step::savename, Step::saving); }
Step savingstep(Contest&, Console& c, Disk&) { return placeholder(c, Step::saving, Step::logmenu); }
Step loadnamestep(Contest&, Console& c, Disk&) { return placeholder(c, Step::loadname, Step::details); }
// Keeps the tag in the contest, replacing the one before it; the fault handlers below do not read
// it.
void arm(Contest& contest, const std::string& tag) { contest.errcontext = tag; }
// The fault number is not looked at: each disk fault leads to logmenu at once, with no screen and
// no key.
Step diskfaulthandler(Contest&, Console&, int16_t) { return Step::logmenu; }
Step printerfaulthandler(Contest&, Console&) { return Step::logmenu; }
std::string diskmessage(int16_t) { return {}; }
