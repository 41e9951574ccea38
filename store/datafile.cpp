#include "store/datafile.h"

#include <algorithm>

#include "console/numbers.h"
#include "platform/errcodes.h"
#include "platform/faults.h"
#include "record/limits.h"
#include "store/fieldreader.h"

namespace {

// A file holding more than maxcontacts was not written here: loading it
// would break the entry cycle's limit, and the next callsign's limit exit
// would drop the last contact from the count.
constexpr int lastentry = CallTable::entries - 1;

}  // namespace

std::string datafilebytes(const Contest& contest) {
    std::string bytes;
    const auto line = [&bytes](std::string_view text) {
        bytes += text;
        bytes += "\r\n";
    };
    line(freenumber(contest.homelat));
    line(freenumber(contest.homelong));
    line(freenumber(contest.qsocount));
    const int callsigns = std::min<int>(contest.qsocount, lastentry);
    for (int i = 1; i <= callsigns; ++i) line(contest.calltable[i]);
    line(freenumber(contest.band));
    line(freenumber(contest.scoring));
    line(contest.homeloc);
    line(freenumber(contest.maxdx));
    line(freenumber(contest.scoresum));
    line(contest.pagetotals);
    line(freenumber(contest.pageqsos));
    line(freenumber(contest.perpage));
    line(freenumber(contest.pagesum));
    return bytes;
}

void readdatafile(std::string_view bytes, Contest& contest) {
    FieldReader file(bytes);
    contest.homelat = file.readfloat();
    contest.homelong = file.readfloat();
    // A count outside the table is refused before it is stored, so nothing
    // past the table is ever touched and the record keeps a valid count.
    const int16_t count = file.readinteger();
    if (count < 0 || count > maxcontacts) throw DiskFault{diskcodes::badcount};
    contest.qsocount = count;
    for (int i = 1; i <= count; ++i) contest.calltable.set(i, file.readline());
    contest.band = file.readinteger();
    contest.scoring = file.readinteger();
    contest.homeloc = file.readtext();
    contest.maxdx = file.readinteger();
    contest.loadtotal = file.readlong();
    contest.scoresum = static_cast<float>(contest.loadtotal);
    contest.pagetotals = file.readtext();
    contest.pageqsos = file.readinteger();
    contest.perpage = file.readinteger();
    contest.loadpage = file.readlong();
    contest.pagesum = static_cast<float>(contest.loadpage);
}

void savedata(const Contest& contest, Disk& disk) { disk.replace(contest.datafile, datafilebytes(contest)); }

void loaddata(Contest& contest, Disk& disk) { readdatafile(disk.readall(contest.datafile), contest); }
