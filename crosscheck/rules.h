// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the contest being checked, as its manager writes them once
// in a small TOML file, or the IARU Region 1 VHF rules when none is given.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosscheck/crosscheck.h"
#include "scoring/scorerule.h"

namespace qrb::crosscheck {

// How a log's checked QSOs make its score. Each QSO scores by the
// distance rule; squares_times multiplies the sum by the number of
// different large squares (IO91) that score, square_bonus adds
// ContestRules::square_bonus for the first scoring QSO in each.
enum class Scoring { points, squares_times, square_bonus };

struct BandRule {
    int band = 0;  // MHz
    int multiplier = 1;
};

// How a category ranks its entrants: each band alone, or on the sum of
// an entrant's band scores (each already times its band's multiplier).
enum class Total { band, sum };

// An entry limited in operating time (the IARU Region 1 "6 hours"): at most
// `minutes` of operating in at most `periods` periods, a period running
// from its first QSO to its last, periods apart by at least `pause`
// minutes from the last QSO of one to the first of the next. The first
// periods worked count, or the periods that score best (`best`).
struct TimeLimit {
    int minutes = 0;
    int periods = 1;
    int pause = 0;      // minutes; only where periods > 1
    bool best = false;  // counted = "best"
};

// A results category: the PSect values that enter it (upper case), the
// bands it takes (empty: every band), how it ranks, and what limits its
// entries' operating time.
struct Category {
    std::string name;
    std::vector<std::string> sections;
    std::vector<int> bands;
    Total total = Total::band;
    std::optional<TimeLimit> limit;
    std::optional<Period> period;  // a period of its own, within the contest's
};

struct ContestRules {
    std::string file;  // the rules file; "" for the defaults
    std::string name;
    // The matching's rules: the period (none: the TDate most logs give),
    // window, distance rule, call identity, serial and report rules, quorum.
    CrossCheckSettings matching;
    Scoring scoring = Scoring::points;
    // Whether a QSO's four-character locator (IO91) is taken, measured
    // from the square's centre, or the rules ask for six (accept warns of
    // each one).
    bool four_character_locators = true;
    long square_bonus = 500;
    // The contest's bands; empty: every band, its multiplier from the
    // logs' CQSOs= where they all agree.
    std::vector<BandRule> bands;
    // Empty: each PSect (upper case, blanks as one) is its own category.
    std::vector<Category> categories;
    // Compared by their letters and digits alone (check_section_text).
    std::vector<std::string> check_sections = {"CHECK", "CHECKLOG"};
    std::vector<std::string> check_calls;         // late logs: checked, never ranked; upper case
    std::vector<std::string> disqualified_calls;  // left out; upper case
    // QSOs with stations that sent no log (unique) score, or score 0.
    bool count_uniques = true;
    // Empty: every log is ranked. Else only the logs whose call matches one
    // of these (upper case, '*' any run of characters, '?' one); the others
    // are checked and confirm others, as check logs.
    std::vector<std::string> ranked_calls;
    // When logs must come, as edi_minute counts minutes: a log received at
    // check_log_from or later is taken as a check log, one received at
    // refused_from or later is refused. None: no deadline.
    std::optional<long> check_log_from;
    std::optional<long> refused_from;
    std::string results = "provisional";          // the results site's status: "provisional" or "final"
    // Each entrant's UBN report (its pages, map and text) under a name only
    // the entrant is sent, linked from no public page; the results stay public.
    bool private_reports = false;
};

// Whether `call` (as rule_text gives it) is matched by `pattern`, where '*'
// stands for any run of characters and '?' for one.
bool call_matches(std::string_view pattern, std::string_view call);

// Reads a rules file: a file, a pipe handed over (<(...)) or, for "-",
// standard_input, read to its end (named <stdin>). Any problem (a TOML
// error, an unknown key, a bad period, band or value) gives nothing, and
// `problem` says "FILE:LINE:COLUMN: what", printable; a FIFO, a socket or a
// device is refused before it is opened.
std::optional<ContestRules> read_rules(const std::string& path, std::string& problem,
                                       std::FILE* standard_input = stdin);
// The same for a rules file's text, named `path` in the problem.
std::optional<ContestRules> rules_of_text(std::string_view text, const std::string& path, std::string& problem);

// A PSect or a call as rules compare them: upper case, blanks around it
// removed and runs of blanks inside as one.
std::string rule_text(std::string_view text);

// A PSect as the check-log sections compare it: its letters and digits
// alone, in upper case, as loggers write one section many ways ("CHECK LOG",
// "Check-Log", "checklog").
std::string check_section_text(std::string_view text);
// Whether the rules make a log of this PSect and PCall a check log.
bool is_check_log(const ContestRules& rules, std::string_view section, std::string_view call);

}  // namespace qrb::crosscheck
