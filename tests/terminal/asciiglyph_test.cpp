// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/asciiglyph.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace qrb::terminal {

namespace {

TEST(AsciiGlyph, TheProgramsGlyphsKeepTheirShape) {
    struct Case {
        char32_t glyph;
        char ch;
        bool reverse;
    } cases[] = {
        {U'\u25A0', ' ', true},   // the field's cursor mark: a block cursor
        {U'\u2588', '#', false},  // the logo: full, upper and lower half blocks
        {U'\u2580', '"', false},
        {U'\u2584', '_', false},
        {U'\u2500', '-', false},  // box lines, single and double
        {U'\u2550', '-', false},
        {U'\u2502', '|', false},
        {U'\u2551', '|', false},
        {U'\u250C', '+', false},
        {U'\u256C', '+', false},
        {U'\u00E9', '?', false},  // a letter: no shape to keep
    };
    for (const Case& c : cases) {
        const AsciiGlyph got = ascii_glyph(c.glyph);
        EXPECT_EQ(got.ch, c.ch) << static_cast<unsigned>(c.glyph);
        EXPECT_EQ(got.reverse, c.reverse) << static_cast<unsigned>(c.glyph);
    }
}

// Every shade, box line and block of the set (bytes 176 to 223) has a
// stand-in of its own kind, and every stand-in is printable ASCII.
TEST(AsciiGlyph, EveryBoxAndBlockHasAPrintableStandIn) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = platform::cp437_glyph(static_cast<unsigned char>(byte));
        if (glyph < 0x80) continue;
        const char ch = ascii_glyph(glyph).ch;
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << byte;
        if (byte >= 176 && byte <= 223) {
            EXPECT_NE(ch, '?') << byte;
        }
    }
}

}  // namespace

}  // namespace qrb::terminal
