// SPDX-License-Identifier: GPL-3.0-or-later
// What "qrbtally check" writes: one tab-separated row per QSO, or one row
// per log ranked by its checked score, each with a header row.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "crosscheck/notes.h"
#include "crosscheck/rules.h"

namespace qrb::crosscheck {

inline constexpr const char* check_row_columns =
    "log\tband\tfile\tline\ttime\tcall\tlocator\tkm\tstatus\tpoints\tclaimed\tnote";
// The summary's header row: its columns (crosscheck/resultcolumns.cpp)
// tab-separated.
std::string check_summary_columns();

// use(stations) over the logs' stations, which the cross-check takes on
// their own: each is lent to it and put back in its log after.
void with_stations(std::vector<ContestLog>& logs, const std::function<void(std::vector<StationLog>&)>& use);
// The logs' records freed side by side, a log a task, once a run is done
// with them: the texts of millions of records freed on one thread took a
// tenth of a second.
void free_records(std::vector<ContestLog>& logs);
// What a run checked: its logs, their QSOs and how many got each status.
struct CheckedCounts {
    long logs = 0;
    long qsos = 0;
    long statuses[status_count] = {};
    void add(const std::vector<Verdict>& verdicts);
};

// Called on the calling thread with the count of logs judged so far.
using JudgedCount = std::function<void(std::size_t)>;

// What a run does with each log's verdicts beside the checker's own.
struct CheckHooks {
    // Called on each log's verdicts first, beside the calls for other logs
    // (as cross_check_each's side_by_side): it may change only that log's.
    std::function<void(std::size_t, const StationLog&, std::vector<Verdict>&)> settle;
    // Given, it takes each log's rows in the order of the logs in place of
    // out, and no header row is written.
    std::function<void(std::size_t, const std::string&)> rows;
};

// The verdicts of every log's QSOs, cross_check() over the logs' stations,
// each log's settled by hooks.settle (when given) as they come; each
// profile that changes how a log is read is an advisory note (when notes
// are given), FILE:LINE: what, the line where the log's section starts.
std::vector<std::vector<Verdict>> cross_check_logs(std::vector<ContestLog>& logs, const CrossCheckSettings& settings,
                                                   Notes* notes = nullptr, const JudgedCount& judged = {},
                                                   const CheckHooks& hooks = {});
// A log's profile note kept in the log (ContestLog::profile) and advised as
// FILE:LINE: what, when it changes how the log is read.
void say_profile(Notes* notes, ContestLog& log, const ProfileNote& note);

// A QSO's points as its row shows them: with the band's multiplier, as a
// log's own QSO points are, so that they compare with what it claims. A
// log's checked score multiplies the sum of its verdicts' points once.
long row_points(const ContestLog& log, const Verdict& verdict);

// The rows of log l, whose QSOs are stations[l] wherever they are held now
// (the stations its verdicts were judged among).
std::string check_rows_text(const ContestLog& log, const std::vector<StationLog>& stations, std::size_t l,
                            const std::vector<Verdict>& verdicts);

// Under Scoring::square_bonus: the first QSO that scores in each large
// square (IO91) gets the bonus on its points, with a note.
void add_square_bonus(const ContestRules& rules, const StationLog& station, std::vector<Verdict>& verdicts);
// What the rules make of a log's verdicts from the checker: its entry's
// period, hours and uniques (apply_entry_rules), then the square bonus.
void score_by_rules(const ContestRules& rules, const ContestLog& log, const StationLog& station,
                    std::vector<Verdict>& verdicts);
void score_by_rules(const ContestRules& rules, const std::vector<ContestLog>& logs,
                    std::vector<std::vector<Verdict>>& verdicts);

// The steps from the QSOs' own claims to a log's checked score, each a
// figure of the entrant's page, so that a reader can add them up: the
// claims, with what the check lost and measured under or over them, what
// the manager's decisions gave or took and what the entry's rules took,
// are the QSO points checked; with the square bonus added, times the
// squares (Scoring::squares_times) and the multiplier, the checked score.
// Every step is signed: what it takes is below 0.
struct ScoreSteps {
    struct Step {
        long qsos = 0;
        long points = 0;
    };
    long claimed = 0;           // the QSOs' own points, a claim that is no whole number counted 0
    long unclaimed = 0;         // QSOs whose claim is no whole number
    Step lost[status_count];    // the claims of the QSOs the check lost, by its status
    Step below, above;          // the QSOs that the check kept, scored under or over their claims
    Step reinstated, voided;    // what the manager's decisions changed
    Step ruled[status_count];   // what the entry's rules took, by the status they gave
    long qso_points = 0;        // the sum of them all: checked, before the bonus
    Step bonus;                 // the squares that got the square bonus, and its points
    long squares = 1;           // the squares' factor under Scoring::squares_times, else 1
};

struct LogTally {
    std::size_t log = 0;  // index into the logs
    long counts[status_count] = {};
    long kept = 0;        // QSOs checked: of a status that scores, with points
    long points = 0;      // the sum of the QSOs' points
    long squares = 0;     // different large squares among the QSOs that score
    long checked = 0;     // the score: points, times squares under Scoring::squares_times, times the multiplier
    long odx_km = -1;     // the farthest QSO that scores; -1 when none does
    std::size_t odx = 0;  // its index in the log
    std::string note;     // how its claimed score reads
    ScoreSteps steps;
    // Within its band and category, from 1, equal scores sharing one; 0 for
    // a log not ranked on its band.
    long rank = 0;
};

// Whether two logs are ranked in one table: one band, both check logs or
// neither, both ranked on the band or neither, one category.
bool ranked_together(const ContestLog& a, const ContestLog& b);

// An entrant of a category that ranks the sum of its bands: a station (its
// PCall by the identity rule) with its logs in the category.
struct EntrantTally {
    std::string category;
    std::string call;                  // the PCall of its first log
    std::vector<std::size_t> tallies;  // its logs' tallies, indices into the ranked tallies, by band
    long checked = 0;                  // the sum of their checked scores
    long rank = 0;                     // within the category, from 1; equal scores share one
    // Their QSOs, counts of each status and points added up; the best DX
    // over every band (odx_km -1 when none scores).
    long qsos = 0;
    long counts[status_count] = {};
    long kept = 0;
    long points = 0;
    long odx_km = -1;
    std::string odx;
};

// The entrants of each summing category, in the order of the rules'
// categories, ranked as the bands are: the higher score first, then by call.
std::vector<EntrantTally> rank_entrants(const ContestRules& rules, const std::vector<ContestLog>& logs,
                                        const std::vector<LogTally>& ranked);
// "144+432+1296": the bands of an entrant's tallies.
std::string bands_text(const std::vector<ContestLog>& logs, const std::vector<LogTally>& ranked,
                       const EntrantTally& entrant);

// Log l's tally from its verdicts; its QSOs are `station`.
LogTally tally_log(const ContestRules& rules, std::size_t l, const ContestLog& log, const StationLog& station,
                   const std::vector<Verdict>& verdicts);
// Notes on the claimed scores, then ranked: by band, the check logs after
// the others and the logs ranked only in a sum before them, then by category, then by checked score, the higher first,
// then by call; each ranked from 1 within its band and category.
void rank_tallies(const std::vector<ContestLog>& logs, std::vector<LogTally>& tallies);
// One tally per log, ranked.
std::vector<LogTally> rank_logs(const ContestRules& rules, const std::vector<ContestLog>& logs,
                                const std::vector<std::vector<Verdict>>& verdicts);

// The header row, a row per log in the order of `ranked`, then a row per
// entrant of the categories that rank the sum of the bands.
void write_check_summary(std::FILE* out, const std::vector<ContestLog>& logs, const std::vector<LogTally>& ranked,
                         const std::vector<EntrantTally>& entrants);

// What "qrbtally check" writes: the logs checked under the rules and their
// rows, or with `summary` their ranked tallies (each log's profile in its
// note), written as the verdicts come, a log at a time; what was checked.
// Each profile that changes how a log is read is advised on notes (when
// given), before any row.
CheckedCounts write_checked(std::FILE* out, const ContestRules& rules, std::vector<ContestLog>& logs, bool summary,
                            Notes* notes = nullptr, const JudgedCount& judged = {}, const CheckHooks& hooks = {});

}  // namespace qrb::crosscheck
