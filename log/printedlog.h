// SPDX-License-Identifier: GPL-3.0-or-later
// The printed log: header block, contact line, page-total lines and the
// total-score block, as bytes with CR LF line ends.
#pragma once

#include <string>
#include <vector>

#include "platform/printer.h"
#include "record/contest.h"

namespace qrb::log {

// The lines of each output, each line with its CR LF.
std::vector<std::string> header_lines(const record::Contest& contest);
std::string contact_line(const record::Contest& contest);
std::vector<std::string> page_total_lines(const record::Contest& contest);
std::vector<std::string> total_score_lines(const record::Contest& contest);

// Send them to the printer line by line; a fault throws PrinterFault out of
// the line that failed, after the lines before it were sent.
void print_header(const record::Contest& contest, platform::Printer& printer);
void print_contact(const record::Contest& contest, platform::Printer& printer);
void print_page_total(const record::Contest& contest, platform::Printer& printer);
void print_total_score(const record::Contest& contest, platform::Printer& printer);

}  // namespace qrb::log
