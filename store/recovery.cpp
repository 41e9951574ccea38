// Placeholder: shows the step's name and waits for a key.
#include "store/recovery.h"

void arm(Contest& contest, const std::string& tag) { contest.errcontext = tag; }
Step diskfaulthandler(Contest&, Console&, int16_t) { return Step::logmenu; }
Step printerfaulthandler(Contest&, Console&) { return Step::logmenu; }
std::string diskmessage(int16_t) { return {}; }
