// SPDX-License-Identifier: GPL-3.0-or-later
// What a fuzz target asserts: a property that does not hold ends the run
// with a message, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace qrb::fuzz {

inline void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}  // namespace qrb::fuzz
