// Placeholder until the converter lands.
#include "scoring/locator.h"
void locconvert(Contest& contest) { contest.locbad = 0; contest.loclat = 0; contest.loclong = 0; }
