#include "platform/terminalcaps.h"

#include <unistd.h>

#include "platform/cursesinc.h"
// After curses.h: the capability macros of term.h are not used here.
#include <term.h>

namespace {

bool hasstring(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

std::string missingcapabilities(const char* term) {
    // The entry is read into a terminal of its own; a terminal that ncurses
    // already drives stays current.
    TERMINAL* const before = cur_term;
    int found = 0;
    if (setupterm(term, STDOUT_FILENO, &found) != OK || found != 1) return "";
    std::string missing;
    const auto lacks = [&missing](const char* what) { missing += (missing.empty() ? "" : ", ") + std::string(what); };
    // Every cell of the screen is written at its place.
    if (!hasstring("cup")) lacks("no cursor addressing");
    // White on blue at the least: eight colours, set as foreground and
    // background (ANSI or the older numbering).
    const bool setscolours = (hasstring("setaf") && hasstring("setab")) || (hasstring("setf") && hasstring("setb"));
    if (tigetnum("colors") < 8 || !setscolours) lacks("no colours");
    TERMINAL* const read = cur_term;
    set_curterm(before);
    del_curterm(read);
    return missing;
}
