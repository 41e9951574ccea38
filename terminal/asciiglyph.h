// SPDX-License-Identifier: GPL-3.0-or-later
// What a cell shows where the locale cannot show the glyphs of code page 437
// (the C locale): a plain ASCII character of like shape, so that the logo
// and the boxes keep their look and nothing reads as a question mark typed.
#pragma once

namespace qrb::terminal {

struct AsciiGlyph {
    char ch;
    bool reverse;  // shown in reverse video: a solid mark, not a character
};

// The stand-in for a glyph at or above U+0080; '?' for one of no known
// shape. The field's cursor mark (the small square) becomes a blank in
// reverse video, a block cursor, which no typed character looks like.
AsciiGlyph ascii_glyph(char32_t glyph);

}  // namespace qrb::terminal
