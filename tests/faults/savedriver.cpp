// SPDX-License-Identifier: GPL-3.0-or-later
// The program's save and load of a data file, on the real file system and
// without the screen, for the tests that kill a save at random moments.
//
//   savedriver save NAME COUNT   saves a contest of COUNT contacts as NAME
//   savedriver load NAME         loads NAME and says what it holds
//
// Both end with status 0, or with the disk fault's code (70, 61, ...). A load
// prints COUNT when the file holds, byte for byte, the contest of COUNT
// contacts that save writes, with " finished" after it when the load
// finished a save that was cut off; otherwise it prints "mixed".
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/faults.h"
#include "platform/filedisk.h"
#include "record/contest.h"
#include "store/datafile.h"

namespace {

void fill(qrb::record::Contest& contest, int count) {
    contest.homeloc = "IO91WM";
    contest.homelat = 51.52083F;
    contest.homelong = -0.125F;
    contest.band = 144;
    contest.scoring = 0;
    contest.pagetotals = "N";
    contest.qsocount = static_cast<int16_t>(count);
    for (int n = 1; n <= count; ++n) contest.calltable.set(n, std::string("G").append(std::to_string(n)).append("ABC"));
    contest.scoresum = static_cast<float>(3 * count);
    contest.maxdx = static_cast<int16_t>(count);
}

std::string bytes_of(int count) {
    auto contest = std::make_unique<qrb::record::Contest>();
    fill(*contest, count);
    return qrb::store::datafile_bytes(*contest);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (!((mode == "save" && argc == 4) || (mode == "load" && argc == 3))) {
        std::fputs("usage: savedriver save NAME COUNT | savedriver load NAME\n", stderr);
        return 2;
    }
    qrb::platform::FileDisk disk;
    try {
        if (mode == "save") {
            disk.replace(argv[2], bytes_of(std::atoi(argv[3])));
            return 0;
        }
        const std::string bytes = disk.read_all(argv[2]);
        auto contest = std::make_unique<qrb::record::Contest>();
        qrb::store::read_datafile(bytes, *contest);
        if (bytes != bytes_of(contest->qsocount)) {
            std::puts("mixed");
            return 0;
        }
        std::printf("%d%s\n", contest->qsocount, disk.read_finished_save() ? " finished" : "");
        return 0;
    } catch (const qrb::platform::DiskFault& fault) {
        std::printf("fault %d\n", fault.code);
        return fault.code;
    }
}
