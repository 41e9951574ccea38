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

// A page of the site and its name there.
struct SitePage {
    std::string name, html;
};

// The most rows of results a page holds: some 450 bytes a row, so that a
// page stays under about 500 KB. A contest of more rows has the results of
// each band (the sums of the bands, the check logs) on pages of their own,
// band-144.html and on, band-144-2.html, ... each of at most this many
// rows; the index keeps the overview and the contents, which link them.
inline constexpr std::size_t index_rows_per_page = 1000;

// The index, first, and the pages of the results it links where the
// contest is too big for one page. The index: the contest, an overview of
// each band's leaders by category (the rules' order, else the best score
// first) and the sums' leaders, the contents, the results tables (when on
// one page), then the disqualified logs with why. status_line, HTML, goes
// under the heading: the results' status.
std::vector<SitePage> index_pages(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs,
                                  const std::string& status_line = "");
// The index alone.
std::string index_page(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs,
                       const std::string& status_line = "");

// Under private reports, the page of each folder of entrants' pages: it
// names none of them, and links the results.
std::string private_folder_page(const Standings& standings);

// The contest's name, or a plain name when the logs give none.
std::string contest_title(const Standings& standings);

}  // namespace qrb::report
