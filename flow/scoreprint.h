// SPDX-License-Identifier: GPL-3.0-or-later
// The printed log of a whole log, made by typing its contacts into the
// same flow that scores contacts typed in: byte for byte what the
// interactive program prints.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qrb::flow {

struct PrintedContest {
    std::string home;       // six characters, upper case
    int16_t band = 144;     // one of the screen's bands
    int16_t scoring = 0;    // the screen's scoring value
    bool iaru = false;      // instead, each contact by the EDI loggers' rule
                            // (scoring/iaru.h): its whole km, and km + 1 points
    int16_t perpage = 0;    // 0: no page totals
    bool escaped = false;   // shown on a terminal: the log's bytes that are
                            // not printable ASCII written as \xHH
};

struct TypedContact {
    std::string callsign;   // as the callsign field takes it
    std::string locator;    // six characters or "NIL"
};

// Writes the printed log to out; "" when it was written, else why not.
// Under the iaru rule each line's km and points, the longest distance and
// the totals are the rule's; the bearing and the layout are the screen's.
// dupes, given, gets for each contact whether the log marked it a
// duplicate, as its line of the printed log does.
std::string print_log(const PrintedContest& settings, const std::vector<TypedContact>& contacts, std::FILE* out,
                      std::vector<bool>* dupes = nullptr);

}  // namespace qrb::flow
