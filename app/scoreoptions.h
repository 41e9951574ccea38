// The words of "qrbtally score": its help text and its options.
#pragma once

#include <cstdio>
#include <string>

#include "app/scorecommand.h"

void scoreusage(std::FILE* out);

// Reads the words into settings; "" when they are usable, else the one-line
// message saying what is wrong. help is set by --help or -h.
std::string parsescoreoptions(int argc, char** argv, ScoreSettings& settings, bool& help);
