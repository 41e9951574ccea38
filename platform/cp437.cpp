// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp437.h"

#include <array>

namespace qrb::platform {

namespace {

// The glyph of every CP437 byte; control bytes show as their PC glyphs and
// NUL as a blank, so no control byte ever reaches the terminal.
constexpr std::array<char32_t, 256> glyphs = {
    U'\x0020', U'\x263a', U'\x263b', U'\x2665', U'\x2666', U'\x2663', U'\x2660', U'\x2022',
    U'\x25d8', U'\x25cb', U'\x25d9', U'\x2642', U'\x2640', U'\x266a', U'\x266b', U'\x263c',
    U'\x25ba', U'\x25c4', U'\x2195', U'\x203c', U'\x00b6', U'\x00a7', U'\x25ac', U'\x21a8',
    U'\x2191', U'\x2193', U'\x2192', U'\x2190', U'\x221f', U'\x2194', U'\x25b2', U'\x25bc',
    U'\x0020', U'\x0021', U'\x0022', U'\x0023', U'\x0024', U'\x0025', U'\x0026', U'\x0027',
    U'\x0028', U'\x0029', U'\x002a', U'\x002b', U'\x002c', U'\x002d', U'\x002e', U'\x002f',
    U'\x0030', U'\x0031', U'\x0032', U'\x0033', U'\x0034', U'\x0035', U'\x0036', U'\x0037',
    U'\x0038', U'\x0039', U'\x003a', U'\x003b', U'\x003c', U'\x003d', U'\x003e', U'\x003f',
    U'\x0040', U'\x0041', U'\x0042', U'\x0043', U'\x0044', U'\x0045', U'\x0046', U'\x0047',
    U'\x0048', U'\x0049', U'\x004a', U'\x004b', U'\x004c', U'\x004d', U'\x004e', U'\x004f',
    U'\x0050', U'\x0051', U'\x0052', U'\x0053', U'\x0054', U'\x0055', U'\x0056', U'\x0057',
    U'\x0058', U'\x0059', U'\x005a', U'\x005b', U'\x005c', U'\x005d', U'\x005e', U'\x005f',
    U'\x0060', U'\x0061', U'\x0062', U'\x0063', U'\x0064', U'\x0065', U'\x0066', U'\x0067',
    U'\x0068', U'\x0069', U'\x006a', U'\x006b', U'\x006c', U'\x006d', U'\x006e', U'\x006f',
    U'\x0070', U'\x0071', U'\x0072', U'\x0073', U'\x0074', U'\x0075', U'\x0076', U'\x0077',
    U'\x0078', U'\x0079', U'\x007a', U'\x007b', U'\x007c', U'\x007d', U'\x007e', U'\x2302',
    U'\x00c7', U'\x00fc', U'\x00e9', U'\x00e2', U'\x00e4', U'\x00e0', U'\x00e5', U'\x00e7',
    U'\x00ea', U'\x00eb', U'\x00e8', U'\x00ef', U'\x00ee', U'\x00ec', U'\x00c4', U'\x00c5',
    U'\x00c9', U'\x00e6', U'\x00c6', U'\x00f4', U'\x00f6', U'\x00f2', U'\x00fb', U'\x00f9',
    U'\x00ff', U'\x00d6', U'\x00dc', U'\x00a2', U'\x00a3', U'\x00a5', U'\x20a7', U'\x0192',
    U'\x00e1', U'\x00ed', U'\x00f3', U'\x00fa', U'\x00f1', U'\x00d1', U'\x00aa', U'\x00ba',
    U'\x00bf', U'\x2310', U'\x00ac', U'\x00bd', U'\x00bc', U'\x00a1', U'\x00ab', U'\x00bb',
    U'\x2591', U'\x2592', U'\x2593', U'\x2502', U'\x2524', U'\x2561', U'\x2562', U'\x2556',
    U'\x2555', U'\x2563', U'\x2551', U'\x2557', U'\x255d', U'\x255c', U'\x255b', U'\x2510',
    U'\x2514', U'\x2534', U'\x252c', U'\x251c', U'\x2500', U'\x253c', U'\x255e', U'\x255f',
    U'\x255a', U'\x2554', U'\x2569', U'\x2566', U'\x2560', U'\x2550', U'\x256c', U'\x2567',
    U'\x2568', U'\x2564', U'\x2565', U'\x2559', U'\x2558', U'\x2552', U'\x2553', U'\x256b',
    U'\x256a', U'\x2518', U'\x250c', U'\x2588', U'\x2584', U'\x258c', U'\x2590', U'\x2580',
    U'\x03b1', U'\x00df', U'\x0393', U'\x03c0', U'\x03a3', U'\x03c3', U'\x00b5', U'\x03c4',
    U'\x03a6', U'\x0398', U'\x03a9', U'\x03b4', U'\x221e', U'\x03c6', U'\x03b5', U'\x2229',
    U'\x2261', U'\x00b1', U'\x2265', U'\x2264', U'\x2320', U'\x2321', U'\x00f7', U'\x2248',
    U'\x00b0', U'\x2219', U'\x00b7', U'\x221a', U'\x207f', U'\x00b2', U'\x25a0', U'\x00a0',
};

}  // namespace

// The parameter's type keeps the index within 0 to 255, so the table of 256 needs no range check.
char32_t cp437_glyph(unsigned char byte) { return glyphs[byte]; }

// The way back from a character to its CP437 byte, searching the same table cp437_glyph reads, or
// -1 when no byte shows it. U+00E9 gives 130 and U+263A gives 1. A control character such as
// U+000A gives -1, because byte 10 stands for its glyph and not for a line feed.
int cp437_from_unicode(char32_t cp) {
    // Printable ASCII has its own value in CP437. Settling it here also makes a blank 32, although
    // entry 0 of the table is a blank too.
    if (cp >= 32 && cp < 127) return static_cast<int>(cp);
    for (int b = 128; b < 256; ++b)
        if (glyphs[b] == cp) return b;
    // Starts at 1, as byte 0 shows as a blank and must not be given back for one.
    for (int b = 1; b < 32; ++b)
        if (glyphs[b] == cp) return b;
    // Byte 127 lies outside both loops and the ASCII test; its glyph is U+2302, so U+007F itself
    // is not found.
    if (glyphs[127] == cp) return 127;
    return -1;
}

// Encodes one code point in the fewest bytes: the lead byte carries the length and the top bits,
// each byte after it six more bits. U+00E9 gives C3 A9, and U+2588 gives E2 96 88. It does not
// test for surrogates or values past U+10FFFF, so the caller must pass a valid code point.
std::string utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // No glyph in the table reaches this branch, as they all lie below 0x10000; it serves
        // other callers of utf8.
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

// Each byte becomes one to three bytes, so the result's size is no count of screen columns. Line
// ends are not kept: CR and LF come out as their glyphs, so text has to be split into lines before
// it gets here.
std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    // The loop variable is unsigned so that bytes from 128 up index the upper half of the table;
    // as a signed char they would be negative.
    for (unsigned char b : bytes) out += utf8(glyphs[b]);
    return out;
}

}  // namespace qrb::platform
