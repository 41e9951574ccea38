// Placeholder until the distance computation lands.
#include "scoring/distance.h"
void distbearing(Contest& contest) { contest.bearing = 0; contest.distdeg = 0; contest.distkm = 0; }
