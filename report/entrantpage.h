// SPDX-License-Identifier: GPL-3.0-or-later
// One entrant's report on one band: claimed against checked, the count of
// each status, the UBN list (every QSO that lost points or was changed,
// beside the other station's record that decided it), its map; and the same list as plain
// text, the form a checking robot mails back.
#pragma once

#include <string>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "report/map.h"
#include "report/standings.h"

namespace qrb::report {

struct EntrantView {
    const Standings& standings;
    const Entry& entry;
    const std::vector<crosscheck::ContestLog>& logs;
    const std::vector<std::vector<crosscheck::Verdict>>& verdicts;
};

// A QSO the UBN report lists: lost by its status, scored below its claim,
// or given a note by the check (other than a confirmed QSO's reference to
// the record that confirmed it).
bool in_ubn(const crosscheck::CheckQso& qso, const crosscheck::Verdict& verdict);

// One line of the UBN report: the QSO, the reason (the verdict's note, the
// time of the record it names as time_text() gives it) and the other
// station's record beside it ("" where none).
struct UbnRow {
    std::size_t qso = 0;
    std::string reason;
    std::string call, when, serial, locator;  // of the other station's record
};
std::vector<UbnRow> ubn_rows(const EntrantView& view);

std::string entrant_page(const EntrantView& view, const std::vector<UbnRow>& ubn);
std::string ubn_text(const EntrantView& view, const std::vector<UbnRow>& ubn);
MapInput entrant_map(const EntrantView& view);

// "G4ABC, 144 MHz"
std::string entrant_title(const EntrantView& view);

}  // namespace qrb::report
