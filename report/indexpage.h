// SPDX-License-Identifier: GPL-3.0-or-later
// The site's front page: the contest, then a results table for each band
// and category, the check logs apart and unranked, each call linked to its
// entrant's page.
#pragma once

#include <string>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "report/standings.h"

namespace qrb::report {

// status_line, HTML, goes under the heading: the results' status.
std::string index_page(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs,
                       const std::string& status_line = "");

// Under private reports, the page of each folder of entrants' pages: it
// names none of them, and links the results.
std::string private_folder_page(const Standings& standings);

// The contest's name, or a plain name when the logs give none.
std::string contest_title(const Standings& standings);

}  // namespace qrb::report
