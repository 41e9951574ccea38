// Placeholder: shows the step's name and waits for a key.
#include "log/totalscore.h"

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

Step totalscorestep(Contest&, Console& c, Printer&) { return placeholder(c, Step::totalscore, Step::logmenu); }
