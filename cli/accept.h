// SPDX-License-Identifier: GPL-3.0-or-later
// "qrbtally accept": one log checked against the contest's rules, every
// problem answered in one reply.
#pragma once

#include <cstdio>

namespace qrb::cli {

// args are the words after "accept"; returns the exit status.
int accept_command(int argc, char** argv);
// The same on given streams; `in` is read for the log "-".
int accept_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace qrb::cli
