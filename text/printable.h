// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from a log shown in a message: a log must not be able to send
// escape sequences or other control bytes to the operator's terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace qrb::text {

// The byte as two upper-case hex digits, appended to out: the HH of \xHH.
void append_hex(std::string& out, unsigned char byte);

// The text with every byte outside printable ASCII (0x20 to 0x7E) written
// as \xHH.
std::string printable(std::string_view text);
// The same appended to out.
void append_printable(std::string& out, std::string_view text);

// The same for a text of lines shown on a terminal: its line ends (CR, LF)
// and form feeds are kept, every other such byte escaped.
std::string printable_lines(std::string_view text);

// "FILE:LINE: what" on err, the file name and the text made printable. A
// line of 0 leaves the line out ("FILE: what").
void report_line(std::FILE* err, std::string_view file, long line, std::string_view what);

}  // namespace qrb::text
