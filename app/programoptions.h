// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the program with the screen: where the printed log goes
// and how long the printer may take.
#pragma once

#include <string>

namespace qrb::app {

struct ProgramOptions {
    std::string printer = "qrbtally-print.txt";  // a path, or "|command"
    int printer_seconds = 10;
    bool help = false;
    bool version = false;
};

inline constexpr int longest_printer_wait = 3600;  // seconds

// Reads the words after the program's name, over the defaults that the
// environment gives (QRBTALLY_PRINTER, QRBTALLY_PRINTER_TIMEOUT; null when
// unset). Returns "" when they are usable, else the one-line problem.
std::string parse_program_options(int argc, char** argv, const char* env_printer, const char* env_timeout,
                                ProgramOptions& options);

}  // namespace qrb::app
