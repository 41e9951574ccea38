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

// A results category and the PSect values that enter it, upper case.
struct Category {
    std::string name;
    std::vector<std::string> sections;
};

struct ContestRules {
    std::string file;  // the rules file; "" for the defaults
    std::string name;
    // The matching's rules: the period (none: the TDate most logs give),
    // window, distance rule, call identity, serial and report rules, quorum.
    CrossCheckSettings matching;
    Scoring scoring = Scoring::points;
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
    std::string results = "provisional";          // the results site's status: "provisional" or "final"
};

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
