// SPDX-License-Identifier: GPL-3.0-or-later
// "qrbtally convert": logs in any format written again as clean EDI, ADIF
// or Cabrillo files, with the claims the contest's rule makes.
#pragma once

#include <cstdio>

namespace qrb::cli {

// args are the words after "convert"; returns the exit status.
int convert_command(int argc, char** argv);
// The same on given streams; `in` is read for the log "-".
int convert_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace qrb::cli
