/*
 * Puts a contest back to the state of a new one.
 */
#include "app/contest.h"

void resetcontest(Contest& contest) { contest = Contest{}; }
