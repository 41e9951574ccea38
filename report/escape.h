// SPDX-License-Identifier: GPL-3.0-or-later
// Text from a log made safe for the pages: in HTML and SVG it shows as text
// and runs nothing, and as a file name it stays one name inside the site.
#pragma once

#include <string>
#include <string_view>

namespace qrb::report {

// The text as the site shows it, in a page, the CSV or the UBN text:
// printable ASCII and well-formed UTF-8 characters as they are (a name
// with accents reads as written), every other byte written \xHH as in every
// message: control bytes, bytes of no UTF-8 character (a Latin-1 name, a
// cut sequence), and characters that are controls or change the reading
// direction, so no log can hide or reorder what the page says. The result
// is valid UTF-8 and valid XML text.
std::string shown_text(std::string_view text);

// shown_text() for HTML or SVG, in an element or in a quoted attribute:
// then <, >, &, " and ' as character references.
std::string escaped(std::string_view text);

// Appends escaped(text) to out.
void append_escaped(std::string& out, std::string_view text);

// A file name from a call, one to one: A-Z and 0-9 stay, every other byte
// (a lower-case letter, '/', '.', and '_' itself) becomes _HH, so no two
// calls share a name and no call names a path of its own.
std::string file_name_of_call(std::string_view call);

}  // namespace qrb::report
