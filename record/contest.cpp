// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/contest.h"

namespace qrb::record {

void reset_contest(Contest& contest) { contest = Contest{}; }

void checkpoint_contact(Contest& contest) {
    // The leading 1 marks the contact as not yet in a file.
    contest.checkpoint = {1, contest.qsocount, contest.scoresum, contest.maxdx, contest.pagesum, contest.pageqsos};
}

void checkpoint_saved(Contest& contest) {
    checkpoint_contact(contest);
    // Cleared last, because checkpoint_contact() has just set it to 1.
    contest.checkpoint.unsaved = 0;
}

}  // namespace qrb::record
