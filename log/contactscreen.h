// SPDX-License-Identifier: GPL-3.0-or-later
// The contact screen and the page-total line.
#pragma once

#include "console/console.h"
#include "record/contest.h"

namespace qrb::log {

// Draws the labels, placeholders, fields and boxes of the contact screen over
// whatever the screen holds.
void draw_contact_screen(const record::Contest& contest, console::Console& console);

// " Page total points = " and pagesum at row 20, column 10.
void draw_page_total(const record::Contest& contest, console::Console& console);

}  // namespace qrb::log
