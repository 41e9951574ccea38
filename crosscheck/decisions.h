// SPDX-License-Identifier: GPL-3.0-or-later
// The contest manager's decisions, kept in a TOML file of their own beside
// the rules and the logs and applied on every run:
//
//   [[decision]]
//   call = "G4AAA"          # the log: its PCall (by the identity rule)
//   band = "144"            # and its band
//   line = 10               # a QSO by its line in the log, or by
//   # time = 2026-09-05T14:00:00Z and qso = "G4BBB"
//   action = "reinstate"    # reinstate | void | shift-time | swap-serials | check-log | disqualify
//   reason = "QSO confirmed by the partner's paper log"
//   # minutes = -60         # shift-time: added to the log's times,
//   # from = 2026-09-05T17:00:00Z   # from this time of the log on (left out: all of them)
//
// A decision on a log's reading (swap-serials, shift-time) is applied to
// the log before the cross-check, in place of the log's profile; check-log
// and disqualify take the rules' own path for check logs and disqualified
// logs; reinstate and void stand over the checker's verdict after it.
// Every decision's reason goes into the note of the QSOs it touches, and
// those on a whole log into the log's page.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "crosscheck/notes.h"
#include "edi/callidentity.h"
#include "scoring/scorerule.h"

namespace qrb::crosscheck {

enum class Action { reinstate, void_qso, shift_time, swap_serials, check_log, disqualify };

// "reinstate", "void", "shift-time", "swap-serials", "check-log", "disqualify".
const char* action_name(Action action);

// A place in the decisions file.
struct FilePlace {
    long line = 0;
    long column = 0;
};

struct Decision {
    Action action = Action::reinstate;
    std::string call;  // the log's PCall, as written
    int band = 0;      // MHz
    // The QSO of a reinstate or void: by its line in the log, or by its
    // minute as logged and the call it logged.
    std::optional<long> qso_line;
    std::optional<long> qso_minute;
    std::string qso_call;
    long minutes = 0;           // shift-time: added to the log's times
    std::optional<long> from;   // shift-time: from this minute as logged on; none: every QSO
    std::string reason;
    FilePlace at;               // the decision's own table
    FilePlace log_at;           // its call = key, blamed when it names no log
    FilePlace qso_at;           // its line = or time = key, blamed when it names no QSO
};

// Reads a decisions file, read as a rules file is (tomlfile.h): a file, a
// pipe handed over or, for "-", standard_input (named <stdin>). Any problem
// (a TOML error or nesting too deep, an unknown key or action, a key
// missing or out of place) gives nothing, and `problem` says
// "FILE:LINE:COLUMN: what", printable.
std::optional<std::vector<Decision>> read_decisions(const std::string& path, std::string& problem,
                                                    std::FILE* standard_input = stdin);
// The same for a decisions file's text, named `path` in the problem.
std::optional<std::vector<Decision>> decisions_of_text(std::string_view text, const std::string& path,
                                                       std::string& problem);

// The decisions found on the logs of a run, then applied to them.
class Adjudication {
public:
    // Finds each decision's log (by the identity rule) and QSO. Nothing
    // when one names no log or QSO, names one QSO ambiguously, or
    // contradicts (or repeats) another on the same log or QSO: `problem`
    // says "FILE:LINE:COLUMN: what" at the later of two.
    static std::optional<Adjudication> find(std::string file, std::vector<Decision> decisions,
                                            const std::vector<ContestLog>& logs, edi::CallIdentity identity,
                                            std::string& problem);

    // Applies the decisions on whole logs: serials read swapped, times
    // shifted (each such log then draws no profile of its own), check logs
    // set, disqualified logs taken out. Says each decision as an advisory
    // note, FILE:LINE: what at the decision's table: a decision applied is
    // the manager's word, no problem in a log. The logs must be those given
    // to find(). The logs disqualified are added to left_out, if given,
    // each with the decision's reason.
    void apply_to_logs(std::vector<ContestLog>& logs, Notes& notes, std::vector<LeftOut>* left_out = nullptr);

    // The checker's verdicts of log l (an index after apply_to_logs) with
    // the decisions on its QSOs standing over them: a reinstated QSO is
    // confirmed with the rule's points from the log's locator, a void one
    // scores 0, and each touched QSO's note gives the manager's decision.
    // May run for different logs at once.
    void settle(std::size_t l, const StationLog& station, scoring::Rule rule, std::vector<Verdict>& verdicts) const;

    bool empty() const { return decisions_.empty(); }

private:
    struct Target {
        std::size_t decision = 0;
        std::optional<std::size_t> qso;  // none: the whole log
    };

    std::string file_;
    std::vector<Decision> decisions_;
    std::vector<std::size_t> log_of_;           // per decision: its log, as find() was given the logs
    std::vector<std::vector<Target>> targets_;  // per log: the decisions on it, in the order of the file
};

// The note a decision adds: "manager's decision: reinstated (REASON)".
std::string decision_note(const Decision& decision);

}  // namespace qrb::crosscheck
