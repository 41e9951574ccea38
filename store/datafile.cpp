// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/datafile.h"

#include <algorithm>

#include "console/numbers.h"
#include "platform/errcodes.h"
#include "platform/faults.h"
#include "record/limits.h"
#include "store/companion.h"
#include "store/fieldreader.h"

namespace qrb::store {

namespace {

// A file holding more than max_contacts was not written here: loading it
// would break the entry cycle's limit, and the next callsign's limit exit
// would drop the last contact from the count.
constexpr int last_entry = record::CallTable::entries - 1;

}  // namespace

std::string datafile_bytes(const record::Contest& contest) {
    std::string bytes;
    const auto line = [&bytes](std::string_view text) {
        bytes += text;
        bytes += "\r\n";
    };
    line(console::freenumber(contest.homelat));
    line(console::freenumber(contest.homelong));
    line(console::freenumber(contest.qsocount));
    const int callsigns = std::min<int>(contest.qsocount, last_entry);
    for (int i = 1; i <= callsigns; ++i) line(contest.calltable[i]);
    line(console::freenumber(contest.band));
    line(console::freenumber(contest.scoring));
    line(contest.homeloc);
    line(console::freenumber(contest.maxdx));
    line(console::freenumber(contest.scoresum));
    line(contest.pagetotals);
    line(console::freenumber(contest.pageqsos));
    line(console::freenumber(contest.perpage));
    line(console::freenumber(contest.pagesum));
    return bytes;
}

void read_datafile(std::string_view bytes, record::Contest& contest) {
    FieldReader file(bytes);
    contest.homelat = file.read_float();
    contest.homelong = file.read_float();
    // A count outside the table is refused before it is stored, so nothing
    // past the table is ever touched and the record keeps a valid count.
    const int16_t count = file.read_integer();
    if (count < 0 || count > record::max_contacts) throw platform::DiskFault{platform::disk_codes::bad_count};
    contest.qsocount = count;
    for (int i = 1; i <= count; ++i) contest.calltable.set(i, file.read_line());
    contest.band = file.read_integer();
    contest.scoring = file.read_integer();
    contest.homeloc = file.read_text();
    contest.maxdx = file.read_integer();
    contest.loadtotal = file.read_long();
    contest.scoresum = static_cast<float>(contest.loadtotal);
    contest.pagetotals = file.read_text();
    contest.pageqsos = file.read_integer();
    contest.perpage = file.read_integer();
    contest.loadpage = file.read_long();
    contest.pagesum = static_cast<float>(contest.loadpage);
}

std::string savedata(const record::Contest& contest, platform::Disk& disk) {
    if (disk.plain_file(contest.datafile))
        disk.replace(companion_name(contest.datafile), companion_bytes(contest, contest.qsocount));
    std::string bytes = datafile_bytes(contest);
    disk.replace(contest.datafile, bytes);
    return bytes;
}

std::string loaddata(record::Contest& contest, platform::Disk& disk) {
    std::string bytes = disk.read_all(contest.datafile);
    read_datafile(bytes, contest);
    return bytes;
}

}  // namespace qrb::store
