// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/contactscreen.h"

#include <string>

#include "console/numbers.h"
#include "record/limits.h"

namespace qrb::log {

// Rows 14 to 19 are blanked before their labels are drawn, so the order of those calls matters.
// The label texts are spaced to fit the fields: "Total points scored: " is 21 characters from
// column 11, so the score field starts at column 32.
void draw_contact_screen(const record::Contest& contest, console::Console& console) {
    console::show_at(console, 3, 2, 7, 1, "Home Locator: ");
    console::show_at(console, 3, 16, 15, 0, contest.homeloc);
    console::show_at(console, 2, 38, 7, 1, "Lat.      Long.");
    console::show_at(console, 10, 38, 7, 1, "Lat.      Long.");
    // Each run of asterisks is as wide as the "+###.###" field written over it later: details_step
    // fills the home pair in row 3 and show_result the other station's pair in row 11.
    console::show_at(console, 3, 35, 3, 0, "********");
    console::show_at(console, 3, 46, 3, 0, "********");
    console::show_at(console, 11, 35, 3, 0, "********");
    console::show_at(console, 11, 46, 3, 0, "********");
    console::show_at(console, 11, 60, 7, 1, "Bearing: ");
    console::show_at(console, 11, 69, 3, 0, "***");
    console::show_at(console, 7, 2, 7, 1, "Other Station: ");
    console::show_at(console, 7, 17, 1, 0, console::underscores(record::call_length));
    console::show_at(console, 7, 60, 7, 1, "QSO Number: ");
    console::show_at(console, 7, 72, 3, 0, console::templatenumber("####", contest.qsocount));
    console::show_at(console, 3, 60, 7, 1, "Band MHz: ");
    console::show_at(console, 3, 70, 3, 0, console::templatenumber("####", contest.band));
    console::show_at(console, 11, 2, 7, 1, "Other Station Locator: ");
    console::show_at(console, 11, 25, 1, 0, console::underscores(record::locator_length));
    // This must come before the labels and boxes below, as it wipes columns 10 to 69 of the rows
    // they stand in.
    for (int row = 14; row <= 19; ++row) console::show_at(console, row, 10, 7, 0, console::blanks(60));
    console::show_at(console, 15, 11, 3, 0, "Distance to ****** (kms):            Points scored: ");
    console::show_at(console, 18, 11, 3, 0, "Total points scored:                  Max DX (kms): ");
    console::show_at(console, 15, 37, 0, 7, console::blanks(5));
    console::show_at(console, 15, 63, 0, 7, console::blanks(5));
    console::show_at(console, 18, 32, 0, 3, console::templatenumber("########", contest.scoresum));
    console::show_at(console, 18, 63, 0, 3, console::templatenumber("#####", contest.maxdx));
}

void draw_page_total(const record::Contest& contest, console::Console& console) {
    // The label is 21 characters and the number 6, so the line ends at column 36. callsign_step
    // wipes exactly these 27 columns; a wider line here needs a wider wipe there.
    console::show_at(console, 20, 10, 3, 0, " Page total points = ", false);
    console.setcolour(20, 0);
    console.show(console::templatenumber("######", contest.pagesum), true);
}

}  // namespace qrb::log
