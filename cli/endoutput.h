// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a text written to standard output (help, version): a write
// that failed there, such as to a full disk, is an error like any other.
#pragma once

#include <cstdio>

namespace qrb::cli {

// Flushes `out` and checks that everything written to it arrived. Returns
// 0, or 1 after telling `err` "WHO: cannot write the output: REASON".
int end_output(std::FILE* out, std::FILE* err, const char* who);

}  // namespace qrb::cli
