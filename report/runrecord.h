// SPDX-License-Identifier: GPL-3.0-or-later
// What a results site keeps of the run that wrote it, so that the next run
// can say what changed: every entrant's rank and score and every QSO's
// status and points, the results' status (provisional or final) and the
// time of the last run that changed them. It is the site's file run.tsv,
// written last; with it the state the last change was made against, so a
// run that changes nothing writes the very same pages again (and so
// writes nothing).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "crosscheck/rules.h"
#include "report/site.h"
#include "report/standings.h"

namespace qrb::report {

inline constexpr const char* run_record_name = "run.tsv";
// The same under private reports: a dot file, as it holds every entrant's
// QSOs and their statuses, which are then the entrant's alone.
inline constexpr const char* private_run_record_name = ".qrbtally-run";

// An earlier run's record read back holds millions of these: the status
// is kept as its code and the line in 32 bits (the record reads no number
// past 2,000,000,000).
struct RunQso {
    std::string time, call;  // as logged, printable
    long points = 0;
    std::int32_t line = 0;
    crosscheck::QsoStatus status = crosscheck::QsoStatus::unique;
    bool decided = false;  // a decision of the manager stands on it
    bool operator==(const RunQso&) const = default;
};

struct RunEntrant {
    int band = 0;
    std::string call;  // PCall, printable
    long rank = 0;     // 0 for a check log
    long checked = 0;
    std::string digest;  // of the log as checked: a log sent again, or read otherwise, differs
    // Its QSOs in one of two forms: an earlier run's as read from its
    // record, or this run's as the record's lines ("q\t..." each), made
    // straight from the verdicts, so that the millions of this run's QSOs
    // are held once, as the text the record writes. qso_lines() and
    // run_qsos() give either form as the other.
    std::vector<RunQso> qsos;
    std::string lines;
    std::string page;  // this run's: the path of its page in the site; not kept in the record
};

struct RunState {
    std::string status;  // "provisional" or "final"
    std::string rules;   // what of the rules decides a verdict, as one text
    std::map<std::string, RunEntrant> entrants;  // by entrant_key
};

// An entrant's QSOs as the record's lines, and as records.
std::string qso_lines(const RunEntrant& entrant);
std::vector<RunQso> run_qsos(const RunEntrant& entrant);

// "144 G4AAA": an entrant as the record keys it.
std::string entrant_key(int band, const std::string& call);

// The state of this run's results.
RunState run_state(const crosscheck::ContestRules& rules, const std::string& status, const Standings& standings,
                   const std::vector<crosscheck::ContestLog>& logs,
                   const std::vector<std::vector<crosscheck::Verdict>>& verdicts);

// A state as the record writes it.
std::string state_text(const RunState& state);
// Whether two states are the same results: their texts would be equal.
bool same_results(const RunState& a, const RunState& b);

struct RunRecord {
    RunState state;
    long changed = 0;                // minute (since 2000-01-01 UTC) of the run that last changed them
    std::optional<RunState> before;  // what that run found before it; none after a first run
    long before_changed = 0;
};

std::string run_record_text(const RunRecord& record);
// The same text as pieces, one after another, to be written so: this run's
// QSO lines are not copied, and what is made for it is kept in `made`.
std::vector<std::string_view> run_record_pieces(const RunRecord& record, std::deque<std::string>& made);

// What the earlier run left in the site the writer holds (read through it:
// from the directory's descriptor, never through a link, bounded).
// Nothing, and why "", when it holds no site (a first run); nothing with
// why when it holds one that cannot be read: the manifest or the record
// unreadable or hand-edited, or a file the manifest lists missing.
std::optional<RunRecord> earlier_run(SiteWriter& site, std::string& why);

// The names the site's manifest lists, as the writer reads it; nothing,
// and why "", when there is no manifest; nothing with why when it cannot be
// read or a line of it names no file of the site.
std::optional<std::set<std::string>> manifest_names(SiteWriter& site, std::string& why);

// The record's text read back; nothing, with why, when it is not one.
std::optional<RunRecord> run_record_of_text(const std::string& text, std::string& why);

}  // namespace qrb::report
