// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a terminal can draw the screen, told by its terminfo entry before
// ncurses takes the terminal over.
#pragma once

#include <string>

namespace qrb::terminal {

// What the terminal of that terminfo name (nullptr: $TERM) lacks to draw
// the screen, as "no cursor addressing, no colours"; "" when it lacks
// nothing, or when terminfo does not know it (starting ncurses says so).
std::string missing_capabilities(const char* term);

}  // namespace qrb::terminal
