// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands.h"

#include <iterator>

#include "cli/accept.h"
#include "cli/check.h"
#include "cli/convert.h"
#include "cli/export.h"
#include "cli/qrb.h"
#include "cli/score.h"

namespace qrb::app {

namespace {

// One command a line.
constexpr Command table[] = {
    {"qrb", cli::qrb_command, "distance, bearing and points between locators"},
    {"score", cli::score_command, "scores a contest log (--check, --map FILE.svg)"},
    {"check", cli::check_command, "cross-checks a contest's EDI logs (--rules FILE, --report DIR)"},
    {"accept", cli::accept_command, "one log checked against the contest's rules, every problem in one reply"},
    {"convert", cli::convert_command, "logs of any format written again as EDI, ADIF or Cabrillo"},
    {"export", cli::export_command, "a contest of the screen as an EDI, ADIF or Cabrillo log"},
};

}  // namespace

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid for the whole run. "help" has no row there and gives null, which is why run_program tests
// for that word itself.
const Command* find_command(std::string_view name) {
    for (const Command& command : table)
        if (name == command.name) return &command;
    return nullptr;
}

void list_commands(std::FILE* out) {
    std::fputs("  qrbtally          the contest on the screen (80x25; --printer TARGET)\n", out);
    // Names are padded to eight columns so the descriptions line up; the longest now, "convert",
    // has seven letters. The screen and help have no row in the table, so their lines are written
    // out by hand.
    for (const Command& command : table) std::fprintf(out, "  qrbtally %-8s %s\n", command.name, command.what);
    std::fputs("  qrbtally help     this list\n"
               "'qrbtally COMMAND --help' tells more of each, 'qrbtally --help' of the screen.\n",
               out);
}

}  // namespace qrb::app
