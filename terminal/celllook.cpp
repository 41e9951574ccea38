// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/celllook.h"

namespace qrb::terminal {

namespace {

// PC order: black, blue, green, cyan, red, magenta, brown, light grey.
// curses order: black, red, green, yellow, blue, magenta, cyan, white.
constexpr short pc_to_curses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// An 8-colour terminal usually has 64 pairs, pair 0 not settable: so
// black on black, whose text cannot be seen, is shown as blanks in 7 on 0.
int eight_pair(int fg, int bg) { return bg * 8 + fg; }

}  // namespace

Palette choose_palette(bool has_colours, int colours, int pairs) {
    if (!has_colours || colours < 8 || pairs < 64) return Palette::none;
    if (colours >= 16 && pairs >= 129) return Palette::sixteen;
    return Palette::eight;
}

short curses_colour(int pc) {
    return static_cast<short>(pc_to_curses[pc & 7] + ((pc & 8) ? 8 : 0));
}

CellLook cell_look(const console::Cell& cell, Palette palette) {
    const int fg = cell.fg & 15;
    const int bg = cell.bg & 7;
    CellLook look;
    look.blink = cell.blink;
    switch (palette) {
        case Palette::sixteen:
            look.pair = static_cast<short>(1 + bg * 16 + fg);
            break;
        case Palette::eight:
            look.pair = static_cast<short>(eight_pair(fg & 7, bg));
            look.bold = fg >= 8;
            if (look.pair == 0) {
                look.pair = static_cast<short>(eight_pair(7, 0));
                look.hidden = true;
            }
            break;
        case Palette::none:
            look.bold = fg >= 8;
            break;
    }
    return look;
}

int last_pair(Palette palette) {
    switch (palette) {
        case Palette::sixteen: return 128;
        case Palette::eight: return 63;
        case Palette::none: return 0;
    }
    return 0;
}

short pair_fg(Palette palette, int pair) {
    if (palette == Palette::sixteen) return curses_colour((pair - 1) % 16);
    return curses_colour(pair % 8);
}

short pair_bg(Palette palette, int pair) {
    if (palette == Palette::sixteen) return curses_colour((pair - 1) / 16);
    return curses_colour(pair / 8);
}

}  // namespace qrb::terminal
