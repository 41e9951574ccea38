#include "store/rescue.h"

#include <memory>

#include "platform/errcodes.h"
#include "platform/faults.h"
#include "platform/newfile.h"
#include "record/limits.h"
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
        std::string name = std::string("rescue-").append(stamp);
        if (n) name.append(1, '-').append(std::to_string(n));
        name += ".dat";
        if (createnewfile(prefix + name, bytes)) return prefix + name;
    }
    throw DiskFault{diskcodes::cannotcreate};
}

std::vector<std::string> rescueplaces(const char* home) {
    std::vector<std::string> places = {"."};
    if (home && *home) places.emplace_back(home);
    places.emplace_back("/tmp");
    return places;
}

Rescued rescuecontest(const Contest& contest, const std::vector<std::string>& places, std::time_t now) {
    Rescued rescued;
    rescued.needed = needsrescue(contest);
    if (!rescued.needed) return rescued;
    for (const std::string& dir : places) {
        try {
            rescued.path = writerescue(contest, dir, now);
            return rescued;
        } catch (const DiskFault&) {
        }
    }
    return rescued;
}

std::string rescuenotice(const Contest& contest, const Rescued& rescued) {
    if (!rescued.needed) return "";
    const std::string count = std::to_string(contest.checkpoint.qsocount);
    if (rescued.path.empty())
        return "qrbtally: could not write a rescue file; " + count + " contacts since the last save are lost\n";
    std::string notice = "qrbtally: the contest (" + count + " contacts) was not saved; it is now in " + rescued.path +
                         ".\nqrbtally: load it from the main menu with <2> Load data file.\n";
    // The load prompt takes 30 characters: a longer path is loaded from its
    // own directory.
    const size_t slash = rescued.path.rfind('/');
    if (rescued.path.size() > static_cast<size_t>(filenamelength) && slash != std::string::npos)
        notice += "qrbtally: start qrbtally in " + rescued.path.substr(0, slash) + " to load it as " +
                  rescued.path.substr(slash + 1) + ".\n";
    return notice;
}
