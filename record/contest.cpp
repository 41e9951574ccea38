/*
 * Copies the running totals into the checkpoint; a save does the same, then clears the unsaved
 * mark that copying sets.
 */
#include "record/contest.h"

void resetcontest(Contest& contest) { contest = Contest{}; }

void checkpointcontact(Contest& contest) {
    contest.checkpoint = {1, contest.qsocount, contest.scoresum, contest.maxdx, contest.pagesum, contest.pageqsos};
}

void checkpointsaved(Contest& contest) {
    checkpointcontact(contest);
    contest.checkpoint.unsaved = 0;
}
