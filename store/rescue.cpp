#include "store/rescue.h"

#include <memory>

#include "platform/errcodes.h"
#include "platform/faults.h"
#include "platform/newfile.h"
#include "store/datafile.h"

bool needsrescue(const Contest& contest) { return contest.checkpoint.unsaved == 1; }

std::string rescuebytes(const Contest& contest) {
    // The record is large; the copy is made once, on the way out.
    auto copy = std::make_unique<Contest>(contest);
    const Checkpoint& at = contest.checkpoint;
    copy->qsocount = at.qsocount;
    copy->scoresum = at.scoresum;
    copy->maxdx = at.maxdx;
    copy->pagesum = at.pagesum;
    copy->pageqsos = at.pageqsos;
    return datafilebytes(*copy);
}

std::string writerescue(const Contest& contest, const std::string& dir, std::time_t now) {
    char stamp[32];
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%y%m%d-%H%M%S", &local);
    const std::string bytes = rescuebytes(contest);
    const std::string prefix = (dir.empty() || dir == ".") ? "" : dir + "/";
    // Short enough to be typed into the load prompt.
    for (int n = 0; n < 100; ++n) {
        const std::string name = "rescue-" + std::string(stamp) + (n ? "-" + std::to_string(n) : "") + ".dat";
        if (createnewfile(prefix + name, bytes)) return prefix + name;
    }
    throw DiskFault{diskcodes::cannotcreate};
}
