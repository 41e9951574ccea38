// SPDX-License-Identifier: GPL-3.0-or-later
// How a cell's PC colours look on a curses terminal: which colour pair,
// and whether it is bold (the bright colours on an 8-colour terminal) and
// blinking. Pure, so that every combination can be checked without a
// terminal.
#pragma once

#include "console/screen.h"

namespace qrb::terminal {

// What the terminal offers.
enum class Palette {
    none,     // no colours: only bold for bright and blink
    eight,    // 8 colours; bright foregrounds are bold
    sixteen,  // 16 colours and at least 129 pairs
};

Palette choose_palette(bool has_colours, int colours, int pairs);

struct CellLook {
    short pair = 0;
    bool bold = false;
    bool blink = false;
    bool hidden = false;  // show a blank: the text cannot be seen anyway
    bool operator==(const CellLook&) const = default;
};

CellLook cell_look(const console::Cell& cell, Palette palette);

// The curses colour numbers of a PC colour 0 to 15 (8 to 15 bright: the
// curses colour 8 higher).
short curses_colour(int pc);

// The pairs to set up: pair n shows foreground pair_fg(n) on background
// pair_bg(n), for n from 1 to last_pair. Pair 0 is never used with colours:
// it is the terminal's own default, which may be dark on light.
int last_pair(Palette palette);
short pair_fg(Palette palette, int pair);
short pair_bg(Palette palette, int pair);

}  // namespace qrb::terminal
