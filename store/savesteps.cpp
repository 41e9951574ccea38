// Placeholder: shows the step's name and waits for a key.
#include "store/savesteps.h"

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

Step savenamestep(Contest&, Console& c) { return placeholder(c, Step::savename, Step::saving); }
Step savingstep(Contest&, Console& c, Disk&) { return placeholder(c, Step::saving, Step::logmenu); }
Step loadnamestep(Contest&, Console& c, Disk&) { return placeholder(c, Step::loadname, Step::details); }
