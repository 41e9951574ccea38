// The whole numbers the screen and the printed log show.
#pragma once

// Distance cut down to whole km (largest whole number not above it).
int shownkm(float distkm);
// Bearing to the nearest whole degree, halves to the even neighbour.
int shownbearing(float bearing);
