// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/rescue.h"

#include <memory>

#include "platform/errcodes.h"
#include "platform/faults.h"
#include "platform/newfile.h"
#include "record/limits.h"
#include "store/companion.h"
#include "store/datafile.h"

namespace qrb::store {

// Everything here works from the contest's checkpoint, so the file, its companion and the notice
// agree on the number of contacts. rescue_contest asks needs_rescue first, then hands the
// directories one by one to write_rescue, which takes its data from rescue_bytes. A DiskFault in
// one directory only moves the search to the next. rescue_notice then words the outcome from the
// Rescued it is given.
bool needs_rescue(const record::Contest& contest) { return contest.checkpoint.unsaved == 1; }

std::string rescue_bytes(const record::Contest& contest) {
    // The record is large; the copy is made once, on the way out.
    auto copy = std::make_unique<record::Contest>(contest);
    const record::Checkpoint& at = contest.checkpoint;
    // These totals are put back together, so that count, score and page sums all describe the same
    // moment; the rest of the copy stays as it is in the live contest.
    copy->qsocount = at.qsocount;
    copy->scoresum = at.scoresum;
    copy->maxdx = at.maxdx;
    copy->pagesum = at.pagesum;
    copy->pageqsos = at.pageqsos;
    return datafile_bytes(*copy);
}

std::string write_rescue(const record::Contest& contest, const std::string& dir, std::time_t now) {
    char stamp[32];
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%y%m%d-%H%M%S", &local);
    const std::string bytes = rescue_bytes(contest);
    // The working directory gets no prefix, which keeps the path as short as the bare name.
    const std::string prefix = (dir.empty() || dir == ".") ? "" : dir + "/";
    // Short enough to be typed into the load prompt.
    for (int n = 0; n < 100; ++n) {
        // The stamp has 13 characters, so the name has 24, or 27 with the suffix -99.
        std::string name = std::string("rescue-").append(stamp);
        if (n) name.append(1, '-').append(std::to_string(n));
        name += ".dat";
        // False moves on to the next suffix, while a DiskFault leaves the loop and ends the
        // attempt in this directory.
        if (!platform::create_new_file(prefix + name, bytes)) continue;
        // The details of its contacts beside it; without them the file
        // still loads.
        try {
            platform::create_new_file(prefix + companion_name(name),
                                      companion_bytes(contest, contest.checkpoint.qsocount));
        } catch (const platform::DiskFault&) {
        }
        return prefix + name;
    }
    throw platform::DiskFault{platform::disk_codes::cannot_create};
}

std::vector<std::string> rescue_places(const char* home, const std::string& private_dir) {
    std::vector<std::string> places = {"."};
    if (home && *home) places.emplace_back(home);
    if (!private_dir.empty()) places.push_back(private_dir);
    return places;
}

Rescued rescue_contest(const record::Contest& contest, const std::vector<std::string>& places, std::time_t now) {
    Rescued rescued;
    rescued.needed = needs_rescue(contest);
    if (!rescued.needed) return rescued;
    for (const std::string& dir : places) {
        try {
            rescued.path = write_rescue(contest, dir, now);
            return rescued;
        } catch (const platform::DiskFault&) {
        }
    }
    // No assignment took place if every write threw, so path is still empty, which rescue_notice
    // reports as a loss.
    return rescued;
}

std::string rescue_notice(const record::Contest& contest, const Rescued& rescued) {
    if (!rescued.needed) return "";
    const std::string count = std::to_string(contest.checkpoint.qsocount);
    if (rescued.path.empty())
        return "qrbtally: could not write a rescue file; " + count + " contacts since the last save are lost\n";
    std::string notice = "qrbtally: the contest (" + count + " contacts) was not saved; it is now in " + rescued.path +
                         ".\nqrbtally: load it from the main menu with <2> Load data file.\n";
    // The load prompt takes 30 characters: a longer path is loaded from its
    // own directory.
    const size_t slash = rescued.path.rfind('/');
    // For example, /home/op/ and a 24-character name make 33, over the limit of 30, so the notice
    // names /home/op and the bare file name separately.
    if (rescued.path.size() > static_cast<size_t>(record::file_name_length) && slash != std::string::npos)
        notice += "qrbtally: start qrbtally in " + rescued.path.substr(0, slash) + " to load it as " +
                  rescued.path.substr(slash + 1) + ".\n";
    return notice;
}

}  // namespace qrb::store
