// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminalcaps.h"

#include <unistd.h>

#include "terminal/cursesinc.h"
// After curses.h: the capability macros of term.h are not used here.
#include <term.h>

namespace qrb::terminal {

namespace {

bool has_string(const char* name) {
    const char* value = tigetstr(name);
    // terminfo marks a cancelled capability with (char*)-1.
    return value != nullptr && value != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

std::string missing_capabilities(const char* term) {
    // The entry is read into a terminal of its own; a terminal that ncurses
    // already drives stays current.
    TERMINAL* const before = cur_term;
    int found = 0;
    if (setupterm(term, STDOUT_FILENO, &found) != OK || found != 1) return "";
    std::string missing;
    const auto lacks = [&missing](const char* what) { missing += (missing.empty() ? "" : ", ") + std::string(what); };
    // Every cell of the screen is written at its place.
    if (!has_string("cup")) lacks("no cursor addressing");
    // White on blue at the least: eight colours, set as foreground and
    // background (ANSI or the older numbering).
    const bool sets_colours =
        (has_string("setaf") && has_string("setab")) || (has_string("setf") && has_string("setb"));
    if (tigetnum("colors") < 8 || !sets_colours) lacks("no colours");
    TERMINAL* const read = cur_term;
    set_curterm(before);
    del_curterm(read);
    return missing;
}

}  // namespace qrb::terminal
