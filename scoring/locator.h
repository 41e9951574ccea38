// The locator converter: a six-character locator to the centre of its subsquare.
#pragma once

#include "app/contest.h"

// Reads contest.locin; writes locbad, locdigit, loclong and loclat.
void locconvert(Contest& contest);
