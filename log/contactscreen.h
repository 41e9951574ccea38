// The contact screen and the page-total line.
#pragma once

#include "console/console.h"
#include "record/contest.h"

// Draws the labels, placeholders, fields and boxes of the contact screen over
// whatever the screen holds.
void drawcontactscreen(const Contest& contest, Console& console);

// " Page total points = " and pagesum at row 20, column 10.
void drawpagetotal(const Contest& contest, Console& console);
