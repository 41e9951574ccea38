// SPDX-License-Identifier: GPL-3.0-or-later
// Turns what ncurses reads from the terminal into the keys of the PC
// keyboard: one character, or NUL and a scan code for an extended key.
#pragma once

#include <string>

namespace qrb::terminal {

// A key as ncurses reported it: a function-key code (get_wch returned
// KEY_CODE_YES) or a character (a Unicode code point in a UTF-8 locale).
struct TermKey {
    bool function;
    unsigned value;
};

// The PC key for a terminal key; "" for one the PC keyboard has no key for
// (a character code page 437 cannot hold, a mouse event, a resize).
std::string pc_key(TermKey key);

}  // namespace qrb::terminal
