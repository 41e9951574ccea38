// SPDX-License-Identifier: GPL-3.0-or-later
// What changed between two runs over one site: for each entrant the QSOs
// whose status or points changed (old and new, and why), its score and
// rank before and after; and the page of every entrant whose score or
// rank changed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "edi/callidentity.h"
#include "report/runrecord.h"

namespace qrb::report {

struct QsoChange {
    std::optional<RunQso> before, after;  // none: new since, or gone since
    std::string why;
};

struct EntrantChange {
    const RunEntrant* before = nullptr;  // none: a new log
    const RunEntrant* after = nullptr;   // none: a log no longer checked
    std::vector<QsoChange> qsos;
    bool score_or_rank() const;
};

struct SiteChanges {
    // What this run is set against.
    enum class Base { first_run, earlier, unreadable } base = Base::first_run;
    std::string unreadable;  // why the earlier run could not be read
    long base_changed = 0;   // minute of the run set against
    long changed = 0;        // minute of the last run that changed the results
    std::string status;      // provisional or final
    std::map<std::string, EntrantChange> entrants;  // by entrant_key; only those that changed
};

// The changes from before to after; identity says which calls are one
// station, to find the other side of a QSO.
std::map<std::string, EntrantChange> changes_between(const RunState& before, const RunState& after,
                                                     edi::CallIdentity identity);

// changes.html: every entrant whose score or rank changed, and those new
// or gone; or why none are listed.
std::string changes_page(const SiteChanges& changes, const std::string& title);

// The entrant's section of its page: its changes since the run set
// against, "" when it has none.
std::string entrant_changes_section(const SiteChanges& changes, const std::string& key);

// The same as plain text, for the UBN text; "" when it has none.
std::string entrant_changes_text(const SiteChanges& changes, const std::string& key);

// "Provisional results, last changed 2027-01-04 19:40 UTC" (with `timed`;
// an entrant's page leaves the time out, so that a change elsewhere does
// not rewrite it), with a link to the changes page at `top` ("" or "../").
std::string results_status_line(const SiteChanges& changes, const std::string& top, bool timed);

}  // namespace qrb::report
