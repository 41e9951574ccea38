// SPDX-License-Identifier: GPL-3.0-or-later
// The frame every page of the site shares: plain HTML5 with its style
// inline, nothing fetched and no script, readable on a phone and in print.
#pragma once

#include <string>
#include <string_view>

namespace qrb::report {

// The page up to and with <body>; title is escaped here.
void start_page(std::string& out, std::string_view title);
void end_page(std::string& out);

// A table cell of text from anywhere, escaped; a number cell, right-aligned.
// A label names the cell where a narrow screen shows the table's rows as
// cards, without its heading row.
void add_cell(std::string& out, std::string_view text, std::string_view label = "");
void add_number_cell(std::string& out, long value, std::string_view label = "");
// "<td" with its class and label, if any, and ">".
void open_cell(std::string& out, std::string_view css, std::string_view label);
void add_heading_cell(std::string& out, std::string_view text);
// A small square of a colour of our own, before a status's name.
void add_swatch(std::string& out, std::string_view colour);

}  // namespace qrb::report
