// The tags in errcontext. Each names the step a fault handler resumes, and
// which of the two handlers (a disk fault's or a printer fault's) it is
// meant for; a step sets its tag before the device work that can fail.
#pragma once

#include <array>
#include <string_view>

#include "record/contest.h"
#include "record/step.h"

namespace faulttag {
constexpr std::string_view fsave = "fsave";            // saving a data file
constexpr std::string_view fileload = "fileload";      // loading a data file
constexpr std::string_view saveret = "saveret";        // the F2 save at "Another station?"
constexpr std::string_view phdetails = "phdetails";    // the printed log's header
constexpr std::string_view results = "results";        // a contact's printed line
constexpr std::string_view totalscore = "totalscore";  // the printed total score
}  // namespace faulttag

enum class FaultKind { disk, printer };

struct FaultResume {
    std::string_view tag;
    FaultKind handler;  // the handler that resumes this step
    Step resumes;
};

constexpr std::array<FaultResume, 6> faultresumes{{
    {faulttag::fsave, FaultKind::disk, Step::savename},
    {faulttag::fileload, FaultKind::disk, Step::loadname},
    {faulttag::saveret, FaultKind::disk, Step::another},
    {faulttag::phdetails, FaultKind::printer, Step::details},
    {faulttag::results, FaultKind::printer, Step::results},
    {faulttag::totalscore, FaultKind::printer, Step::totalscore},
}};

// Sets errcontext to the tag of the step a fault should resume.
void seterrcontext(Contest& contest, std::string_view tag);

// The step the handler of `kind` resumes for the tag in errcontext. A tag of
// the other handler, or none, leaves the contest as it is and offers the log
// menu, from which it can be saved or printed again.
Step resumestep(const Contest& contest, FaultKind kind);
