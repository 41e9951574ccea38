// SPDX-License-Identifier: GPL-3.0-or-later
// "qrbtally qrb": distance, bearing and points of locator pairs, one pair
// from the command line or a stream of "HOME OTHER" lines, written as human
// lines or as tab-separated rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "scoring/points.h"

namespace qrb::cli {

struct QrbSettings {
    int16_t band = 144;
    int16_t scoring = scoring::scoring_rsgb;
    bool tsv = false;
};

// The longest line of a stream, without its line end; a longer one is
// refused and memory stays bounded whatever the input.
constexpr std::size_t longest_pair_line = 1 << 18;

// One line per pair of `in`; a line that is not a pair gets a message on
// err and the rest is still scored; a NUL byte ends the reading, as the
// input is no text. Returns 0, 2 when a line was refused, the input was no
// text or could not be read, 1 when the output could not be written.
int qrb_stream(std::FILE* in, std::FILE* out, std::FILE* err, const QrbSettings& settings);

// One pair given as words. Returns 0, 2 for a bad locator (nothing written),
// 1 when the output could not be written.
int qrb_pair(std::string_view home, std::string_view other, std::FILE* out, std::FILE* err,
            const QrbSettings& settings);

// args are the words after "qrb"; returns the exit status.
int qrb_command(int argc, char** argv);

// The same on given streams, so that it can run in-process: pairs are read
// from `in` when the only locator word is "-". Returns the exit status: 0,
// 2 for a bad option or locator (the rest of the input is still scored), 1
// when output failed.
int qrb_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace qrb::cli
