// Placeholder: shows the step's name and waits for a key.
#include "app/logmenu.h"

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

Step logmenu(Contest&, Console& c, bool) { return placeholder(c, Step::logmenu, Step::quit); }
