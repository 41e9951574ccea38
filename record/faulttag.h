// SPDX-License-Identifier: GPL-3.0-or-later
// The tags in errcontext. Each names the step a fault handler resumes, and
// which of the two handlers (a disk fault's or a printer fault's) it is
// meant for; a step sets its tag before the device work that can fail.
#pragma once

#include <array>
#include <string_view>

#include "record/contest.h"
#include "record/step.h"

namespace qrb::record {

namespace fault_tag {
constexpr std::string_view fsave = "fsave";            // saving a data file
constexpr std::string_view fileload = "fileload";      // loading a data file
constexpr std::string_view saveret = "saveret";        // the F2 save at "Another station?"
constexpr std::string_view phdetails = "phdetails";    // the printed log's header
constexpr std::string_view results = "results";        // a contact's printed line
constexpr std::string_view total_score = "totalscore";  // the printed total score
}  // namespace fault_tag

enum class FaultKind { disk, printer };

struct FaultResume {
    std::string_view tag;
    FaultKind handler;  // the handler that resumes this step
    Step resumes;
};

constexpr std::array<FaultResume, 6> fault_resumes{{
    {fault_tag::fsave, FaultKind::disk, Step::save_name},
    {fault_tag::fileload, FaultKind::disk, Step::load_name},
    {fault_tag::saveret, FaultKind::disk, Step::another},
    {fault_tag::phdetails, FaultKind::printer, Step::details},
    {fault_tag::results, FaultKind::printer, Step::results},
    {fault_tag::total_score, FaultKind::printer, Step::total_score},
}};

// Sets errcontext to the tag of the step a fault should resume.
void set_errcontext(Contest& contest, std::string_view tag);

// The step the handler of `kind` resumes for the tag in errcontext. A tag of
// the other handler, or none, leaves the contest as it is and offers the log
// menu, from which it can be saved or printed again.
Step resume_step(const Contest& contest, FaultKind kind);

}  // namespace qrb::record
