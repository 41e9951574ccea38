// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets hold true of what they run: a broken rule ends the
// run as a crash, for the fuzzer to keep the input that broke it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qrb::fuzz {

inline void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Every byte printable ASCII or one of `kept`.
inline bool printable(std::string_view text, std::string_view kept) {
    return std::ranges::all_of(text, [kept](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || kept.find(c) != std::string_view::npos;
    });
}

// Printable as above, and the last byte a line end.
inline bool printable_lines(std::string_view text, std::string_view kept) {
    return printable(text, kept) && (text.empty() || text.back() == '\n');
}

}  // namespace qrb::fuzz
