// Placeholder: shows the step's name and waits for a key.
#include "app/setupscreens.h"

namespace {
// Which key is pressed makes no difference: next is fixed by the caller, so the screens run in a
// straight line and leave the Contest untouched.
Step placeholder(Console& console, Step step, Step next) {
    console.setcolour(7, 1);
    console.cls();
    console.locate(12, 20);
    console.show(std::string("[") + stepname(step) + "] press a key", false);
    console.readkey();
    return next;
}
}  // namespace

// The chain runs title, info, printerq, mainmenu, bandmenu, scoringmenu, pagetotalsq, then
// homeloc. Each call's last argument is the link to the following screen, so a wrong one skips or
// repeats screens.
Step titlescreen(Contest&, Console& c) { return placeholder(c, Step::title, Step::info); }
Step infoscreen(Contest&, Console& c) { return placeholder(c, Step::info, Step::printerq); }
Step printerquestion(Contest&, Console& c) { return placeholder(c, Step::printerq, Step::mainmenu); }
Step mainmenu(Contest&, Console& c) { return placeholder(c, Step::mainmenu, Step::bandmenu); }
Step bandmenu(Contest&, Console& c) { return placeholder(c, Step::bandmenu, Step::scoringmenu); }
Step scoringmenu(Contest&, Console& c) { return placeholder(c, Step::scoringmenu, Step::pagetotalsq); }
Step pagetotalsquestion(Contest&, Console& c) { return placeholder(c, Step::pagetotalsq, Step::homeloc); }
Step perpagemenu(Contest&, Console& c) { return placeholder(c, Step::perpagemenu, Step::homeloc); }
