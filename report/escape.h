// SPDX-License-Identifier: GPL-3.0-or-later
// Text from a log made safe for the pages: in HTML and SVG it shows as text
// and runs nothing, and as a file name it stays one name inside the site.
#pragma once

#include <string>
#include <string_view>

namespace qrb::report {

// The text for HTML or SVG, in an element or in a quoted attribute: bytes
// outside printable ASCII written \xHH (as in every message, and so the
// page is valid UTF-8 and the SVG valid XML), then <, >, &, " and ' as
// character references.
std::string escaped(std::string_view text);

// Appends escaped(text) to out.
void append_escaped(std::string& out, std::string_view text);

// A file name from a call, one to one: A-Z and 0-9 stay, every other byte
// (a lower-case letter, '/', '.', and '_' itself) becomes _HH, so no two
// calls share a name and no call names a path of its own.
std::string file_name_of_call(std::string_view call);

}  // namespace qrb::report
