// SPDX-License-Identifier: GPL-3.0-or-later
// One entrant's report on one band: claimed against checked, the count of
// each status, the UBN list (every QSO that lost points or was changed,
// beside the other station's record that decided it), its map; and the same list as plain
// text, the form a checking robot mails back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "report/changes.h"
#include "report/map.h"
#include "report/standings.h"

namespace qrb::report {

struct EntrantView {
    const Standings& standings;
    const Entry& entry;
    const std::vector<crosscheck::ContestLog>& logs;
    const std::vector<std::vector<crosscheck::Verdict>>& verdicts;
    const SiteChanges* changes = nullptr;  // what changed since the earlier run, where the site says
};

// Whether the UBN report lists the QSO q of the view's log: lost by its
// status, scored below its claim, or noted by the check. A confirmed QSO's
// note that only names the record that confirmed it is no note; one that
// says more (a miscopied serial or report that cost nothing, a locator of
// four characters) is.
bool in_ubn(const EntrantView& view, std::size_t q);

// Whether the QSO q cost its log points: lost by its status, or scored
// below its claim by more than the rule's rounding. A claim is rounded by
// the logging program as it likes (a km more or less, at the log's
// multiplier), so under the km and iaru rules up to the log's multiplier
// below the claim costs nothing; the rsgb rule's points are steps, and any
// step below the claim is lost.
bool costs_points(const EntrantView& view, std::size_t q);

// One line of the UBN report: the QSO, the reason (the verdict's note, the
// time of the record it names as time_text() gives it) and the other
// station's record beside it ("" where none).
struct UbnRow {
    std::size_t qso = 0;
    bool cost = false;  // costs_points()
    std::string reason;
    // Where the reason names the other station's record: its place and
    // length in the reason, and that station's page from this one.
    std::size_t named_at = std::string::npos, named_size = 0;
    std::string record_page;
    std::string call, when, serial, locator;  // of the other station's record
};
// The rows that cost points first, by status (in the order of
// status_looks()), each status in the log's order; then those that only
// carry a remark, in the log's order.
std::vector<UbnRow> ubn_rows(const EntrantView& view);

// map_text: the map's summary in words (map_summary), shown under it.
std::string entrant_page(const EntrantView& view, const std::vector<UbnRow>& ubn, std::string_view map_text = "");
std::string ubn_text(const EntrantView& view, const std::vector<UbnRow>& ubn);

// One step of how the checked score adds up from the QSOs' own claims
// (crosscheck::ScoreSteps): the page's and the text report's, in order.
struct ScoreLine {
    std::string step;
    std::string qsos;    // the QSOs it counts, "" for none
    std::string figure;  // "410", "-300", "+150"
    // '+': added to the figures above (the first begins them); '=': their
    // sum so far; 'x': the sum so far times it.
    char how = '+';
};
std::vector<ScoreLine> score_lines(const EntrantView& view);
MapInput entrant_map(const EntrantView& view);

// "G4ABC, 144 MHz"
std::string entrant_title(const EntrantView& view);

}  // namespace qrb::report
