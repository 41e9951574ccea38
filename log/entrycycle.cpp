// Placeholder: shows the step's name and waits for a key.
#include "log/entrycycle.h"

namespace {
Step placeholder(Console& console, Step step, Step next) {
    console.setcolour(7, 1);
    console.cls();
    console.locate(12, 20);
    console.show(std::string("[") + stepname(step) + "] press a key", false);
    console.readkey();
    return next;
}
}  // namespace

Step homelocatorentry(Contest&, Console& c) { return placeholder(c, Step::homeloc, Step::details); }
Step detailsstep(Contest&, Console& c, Printer&) { return placeholder(c, Step::details, Step::callsign); }
Step callsignstep(Contest&, Console& c) { return placeholder(c, Step::callsign, Step::locator); }
Step locatorstep(Contest&, Console& c) { return placeholder(c, Step::locator, Step::results); }
Step resultsstep(Contest&, Console& c, Printer&) { return placeholder(c, Step::results, Step::another); }
Step anotherstation(Contest&, Console& c) { return placeholder(c, Step::another, Step::logmenu); }
