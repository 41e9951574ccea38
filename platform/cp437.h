// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437, the PC character set the program keeps its text in.
#pragma once

#include <string>
#include <string_view>

namespace qrb::platform {

// The Unicode glyph a CP437 byte shows as.
char32_t cp437_glyph(unsigned char byte);
// The CP437 byte for a Unicode character, or -1 when CP437 has none.
int cp437_from_unicode(char32_t cp);
// UTF-8 of one character, and of a CP437 text shown glyph by glyph.
std::string utf8(char32_t cp);
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace qrb::platform
