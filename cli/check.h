// SPDX-License-Identifier: GPL-3.0-or-later
// "qrbtally check": the logs of a whole contest cross-checked against each
// other, QSO by QSO.
#pragma once

#include <cstdio>

namespace qrb::cli {

// args are the words after "check"; returns the exit status.
int check_command(int argc, char** argv);
// The same on given streams; `in` is read for the log "-".
int check_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace qrb::cli
