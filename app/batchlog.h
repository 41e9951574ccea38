// Reading a contest log for the batch scorer: one "CALLSIGN LOCATOR" per
// line, or an EDI (REG1TEST) file.
#pragma once

#include <string>
#include <vector>

struct LoggedContact {
    int line;  // line number in the input
    std::string callsign;
    std::string locator;  // as written; "NIL" allowed
};

// A word about one line of the log: why it was refused, or what was assumed.
struct LineNote {
    int line;
    std::string text;
    bool refused;
};

struct BatchLog {
    bool edi = false;
    std::string homelocator;  // PWWLo= of an EDI file, else ""
    std::string bandtext;     // PBand= of an EDI file, as written
    int band = 0;             // the band it names in MHz, else 0
    std::vector<LoggedContact> contacts;
    std::vector<LineNote> notes;  // lines refused or read with an assumption
};

BatchLog readbatchlog(const std::string& text);

// The band in MHz an EDI PBand= value names ("144 MHz", "432 MHz",
// "1,3 GHz", "50 MHz", "70 MHz"), or 0.
int edibandmhz(const std::string& value);
