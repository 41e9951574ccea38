// SPDX-License-Identifier: GPL-3.0-or-later
// The frame every page of the site shares: plain HTML5 with its style
// inline, nothing fetched and no script, readable on a phone and in print,
// by keyboard and with a screen reader.
#pragma once

#include <string>
#include <string_view>

namespace qrb::report {

// The page up to and with the start of its main content, after a link
// that skips to it; title is escaped here. An unlisted page (a private
// report) asks search engines to keep it out of their indexes.
void start_page(std::string& out, std::string_view title, bool unlisted = false);
// The end of the main content, the footer and the end of the page.
// logs_up_to: when the newest log was last changed (Standings), or "";
// status: the results' status, "provisional" or "final" (ResultsRun).
void end_page(std::string& out, std::string_view logs_up_to, std::string_view status);

// The footer's words: the status, the program and its version, the time.
std::string footer_text(std::string_view logs_up_to, std::string_view status);

// A region of the page that scrolls sideways when its table is wider than
// the screen, reachable and named for a keyboard and a screen reader;
// label is escaped here. close_wide ends it.
void open_wide(std::string& out, std::string_view label);
void close_wide(std::string& out);

// A table cell of text from anywhere, escaped; a number cell, right-aligned.
// A label names the cell where a narrow screen shows the table's rows as
// cards, without its heading row.
void add_cell(std::string& out, std::string_view text, std::string_view label = "");
void add_number_cell(std::string& out, long value, std::string_view label = "");
// "<td" with its class and label, if any, and ">".
void open_cell(std::string& out, std::string_view css, std::string_view label);
// The heading of a column, and of a row.
void add_heading_cell(std::string& out, std::string_view text);
void add_row_heading(std::string& out, std::string_view text);
// A table's caption, escaped; hidden shows it only to a screen reader,
// where a heading above says the same.
void add_caption(std::string& out, std::string_view text, bool hidden = false);
// A small square of a colour of our own, before a status's name.
void add_swatch(std::string& out, std::string_view colour);

}  // namespace qrb::report
