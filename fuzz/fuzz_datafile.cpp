// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a data file. The reader ends every file with a contest or a
// DiskFault of its own codes: it never crashes, hangs or stores a count the
// table cannot hold, and a contest it read is written as a file that reads
// back to the same values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzzcheck.h"
#include "platform/errcodes.h"
#include "platform/faults.h"
#include "record/contest.h"
#include "record/limits.h"
#include "store/datafile.h"

using qrb::fuzz::check;

namespace {

bool reads_back(const qrb::record::Contest& contest) {
    // A text field drops what surrounds its value and stops at a comma; a
    // total of more than seven digits is written with seven significant
    // digits and comes back rounded.
    const auto plain = [](const std::string& text) {
        if (text.find_first_of(",\r\x1a") != std::string::npos) return false;
        if (!text.empty() &&
            (std::string_view(" \t\n\"").find(text.front()) != std::string_view::npos || text.back() == ' '))
            return false;
        return true;
    };
    const auto exact = [](int32_t total) { return total > -10000000 && total < 10000000; };
    return plain(contest.homeloc) && plain(contest.pagetotals) && exact(contest.loadtotal) && exact(contest.loadpage);
}

void check_read_back(const qrb::record::Contest& first) {
    const std::string bytes = qrb::store::datafile_bytes(first);
    auto again = std::make_unique<qrb::record::Contest>();
    try {
        qrb::store::read_datafile(bytes, *again);
    } catch (const qrb::platform::DiskFault&) {
        check(false, "a file the writer produced does not read back");
    }
    check(again->qsocount == first.qsocount, "count read back");
    for (int i = 1; i <= first.qsocount; ++i) check(again->calltable[i] == first.calltable[i], "callsign read back");
    check(again->band == first.band && again->scoring == first.scoring && again->maxdx == first.maxdx &&
              again->pageqsos == first.pageqsos && again->perpage == first.perpage,
          "integers read back");
    check(again->homeloc == first.homeloc && again->pagetotals == first.pagetotals, "texts read back");
    check(again->scoresum == first.scoresum && again->pagesum == first.pagesum, "totals read back");
}

qrb::record::Contest seed_contest(int contacts) {
    qrb::record::Contest c;
    c.homelat = 51.0625f;
    c.homelong = contacts % 2 ? 0.041666668f : -0.125f;
    c.qsocount = static_cast<int16_t>(contacts);
    for (int i = 1; i <= contacts; ++i)
        c.calltable.set(i, i % 3 ? "G" + std::to_string(i) + "ABC" : " PA,\"" + std::to_string(i));
    c.band = 144;
    c.homeloc = "IO91WB";
    c.maxdx = 212;
    c.scoresum = contacts > 5 ? 12345678.0f : 310.0f;
    c.pagetotals = contacts % 2 ? "Y" : "n";
    c.pageqsos = 2;
    c.perpage = 25;
    c.pagesum = 120;
    return c;
}

}  // namespace

// With QRB_FUZZ_SEEDS naming a directory, the files of a few contests are
// written there first, for the fuzzer to start from.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    const char* dir = std::getenv("QRB_FUZZ_SEEDS");
    if (!dir) return 0;
    int n = 0;
    const auto seed = [&](const std::string& bytes) {
        std::ofstream(std::string(dir) + "/seed" + std::to_string(++n), std::ios::binary) << bytes;
    };
    for (const int contacts : {0, 1, 2, 7, 30}) seed(qrb::store::datafile_bytes(seed_contest(contacts)));
    seed(" 51.0625, -.125, 1\r\n G4ABC\r\n 144, 1, \"IO91WB\", 212, 123.5, Y, 2, 25, 1.2D2\x1a");
    seed(" 1E39 \r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto contest = std::make_unique<qrb::record::Contest>();
    bool read = true;
    try {
        qrb::store::read_datafile(std::string_view(reinterpret_cast<const char*>(data), size), *contest);
    } catch (const qrb::platform::DiskFault& fault) {
        read = false;
        using namespace qrb::platform::disk_codes;
        check(fault.code == end_of_file || fault.code == overflow || fault.code == not_a_number ||
                  fault.code == bad_count,
              "a fault the reader does not raise");
    }
    check(contest->qsocount >= 0 && contest->qsocount <= qrb::record::max_contacts, "count within the table");
    if (read && reads_back(*contest)) check_read_back(*contest);
    return 0;
}
