// Placeholder until the shown values land.
#include "scoring/shown.h"
int shownkm(float distkm) { return static_cast<int>(distkm); }
int shownbearing(float bearing) { return static_cast<int>(bearing); }
