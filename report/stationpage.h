// SPDX-License-Identifier: GPL-3.0-or-later
// One entrant over every band it sent a log of: a page listing each band
// with its score, linked to the band's page, and the sums it is ranked on;
// and the UBN report of all its bands as one text, as the entrant gets it.
#pragma once

#include <string>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "report/standings.h"

namespace qrb::report {

std::string station_page(const Standings& standings, const Station& station,
                         const std::vector<crosscheck::ContestLog>& logs);
std::string station_text(const Standings& standings, const Station& station,
                         const std::vector<crosscheck::ContestLog>& logs,
                         const std::vector<std::vector<crosscheck::Verdict>>& verdicts);

// How an entry stands on its band: "3", "check log, not ranked" or
// "ranked in the sum of its bands".
std::string band_rank_text(const Entry& entry, const crosscheck::ContestLog& log);

}  // namespace qrb::report
