// SPDX-License-Identifier: GPL-3.0-or-later
// ncurses with its wide-character calls (get_wch, cchar_t), as functions
// rather than macros so that it lives beside the standard library.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <curses.h>
