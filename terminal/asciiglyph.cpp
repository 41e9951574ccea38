// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/asciiglyph.h"

namespace qrb::terminal {

AsciiGlyph ascii_glyph(char32_t glyph) {
    switch (glyph) {
        case U'\u25A0': return {' ', true};  // the cursor mark
        case U'\u2588':                      // full block
        case U'\u258C':                      // left half
        case U'\u2590':                      // right half
        case U'\u2593': return {'#', false};  // dark shade
        case U'\u2580': return {'"', false};  // upper half
        case U'\u2584': return {'_', false};  // lower half
        case U'\u2592': return {':', false};  // medium shade
        case U'\u2591': return {'.', false};  // light shade
        case U'\u2500':
        case U'\u2550': return {'-', false};  // horizontal lines
        case U'\u2502':
        case U'\u2551': return {'|', false};  // vertical lines
        default: break;
    }
    // The other box lines of the set are corners, tees and crossings.
    if (glyph >= U'\u2500' && glyph <= U'\u257F') return {'+', false};
    return {'?', false};
}

}  // namespace qrb::terminal
