// "qrbtally score": the printed log of a whole contest log, scored by the
// same flow that scores contacts typed in.
#pragma once

// args are the words after "score"; returns the exit status.
int scorecommand(int argc, char** argv);

#include <cstdio>
#include <string>

struct ScoreSettings {
    std::string home;  // "" takes an EDI file's PWWLo=
    int band = 0;      // 0 takes an EDI file's PBand=, else 144
    bool perkm = false;
    int perpage = 0;   // 0: no page totals
};

// Scores a log's text: the printed log to out, refused lines to err.
// Returns 0, or 2 when a line was refused or the settings are unusable.
int scorelog(const ScoreSettings& settings, const std::string& text, std::FILE* out, std::FILE* err);
