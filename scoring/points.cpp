// Placeholder until the points rule lands.
#include "scoring/points.h"
void scorepoints(Contest& contest) { contest.points = 1; }
