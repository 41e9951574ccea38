/*
 * Paints the fixed contact screen, then the page-total line, by position alone: nothing is read
 * back, so row and column numbers must match those the entry steps use to overwrite the
 * placeholders.
 */
#include "log/contactscreen.h"

#include <string>

#include "console/numbers.h"
#include "record/limits.h"

void drawcontactscreen(const Contest& contest, Console& console) {
    showat(console, 3, 2, 7, 1, "Home Locator: ");
    showat(console, 3, 16, 15, 0, contest.homeloc);
    showat(console, 2, 38, 7, 1, "Lat.      Long.");
    showat(console, 10, 38, 7, 1, "Lat.      Long.");
    // Eight asterisks, the width of "+###.###", so a coordinate written here later covers them
    // all.
    showat(console, 3, 35, 3, 0, "********");
    showat(console, 3, 46, 3, 0, "********");
    showat(console, 11, 35, 3, 0, "********");
    showat(console, 11, 46, 3, 0, "********");
    showat(console, 11, 60, 7, 1, "Bearing: ");
    showat(console, 11, 69, 3, 0, "***");
    showat(console, 7, 2, 7, 1, "Other Station: ");
    showat(console, 7, 17, 1, 0, underscores(calllength));
    showat(console, 7, 60, 7, 1, "QSO Number: ");
    showat(console, 7, 72, 3, 0, templatenumber("####", contest.qsocount));
    showat(console, 3, 60, 7, 1, "Band MHz: ");
    showat(console, 3, 70, 3, 0, templatenumber("####", contest.band));
    showat(console, 11, 2, 7, 1, "Other Station Locator: ");
    showat(console, 11, 25, 1, 0, underscores(locatorlength));
    // Rows 14 to 19 are wiped from column 10 to 69 before the labels and boxes on rows 15 and 18
    // go in.
    for (int row = 14; row <= 19; ++row) showat(console, row, 10, 7, 0, blanks(60));
    // The asterisks start at column 23 (11 + 12), where the locator is written later.
    showat(console, 15, 11, 3, 0, "Distance to ****** (kms):            Points scored: ");
    showat(console, 18, 11, 3, 0, "Total points scored:                  Max DX (kms): ");
    showat(console, 15, 37, 0, 7, blanks(5));
    showat(console, 15, 63, 0, 7, blanks(5));
    showat(console, 18, 32, 0, 3, templatenumber("########", contest.scoresum));
    showat(console, 18, 63, 0, 3, templatenumber("#####", contest.maxdx));
}

void drawpagetotal(const Contest& contest, Console& console) {
    // The label's 21 characters from column 10 put the number at column 31.
    showat(console, 20, 10, 3, 0, " Page total points = ", false);
    console.setcolour(20, 0);
    console.show(templatenumber("######", contest.pagesum), true);
}
