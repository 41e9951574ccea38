// The options of the program with the screen: where the printed log goes
// and how long the printer may take.
#pragma once

#include <string>

struct ProgramOptions {
    std::string printer = "qrbtally-print.txt";  // a path, or "|command"
    int printerseconds = 10;
    bool help = false;
    bool version = false;
};

inline constexpr int longestprinterwait = 3600;  // seconds

// Reads the words after the program's name, over the defaults that the
// environment gives (QRBTALLY_PRINTER, QRBTALLY_PRINTER_TIMEOUT; null when
// unset). Returns "" when they are usable, else the one-line problem.
std::string parseprogramoptions(int argc, char** argv, const char* envprinter, const char* envtimeout,
                                ProgramOptions& options);
