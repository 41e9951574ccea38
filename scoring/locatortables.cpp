// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/locatortables.h"

#include "scoring/locator.h"

namespace qrb::scoring {

namespace {

LocatorTables build() {
    LocatorTables out;
    const float degperrad = great_circle_steps::degrees_per_radian();
    for (int field = 0; field < 18; ++field) {
        for (int square = 0; square < 10; ++square) {
            for (int subsquare = 0; subsquare < 24; ++subsquare) {
                // One index serves rows and columns, since both count 18 fields, 10 squares and 24
                // subsquares; the last is (17 * 10 + 9) * 24 + 23 = 4319.
                const int at = locator_index(field, square, subsquare);
                out.rows[at].lat = latitude_of_digits(field, square, subsquare);
                // Taken from the latitude already rounded to 32 bits.
                out.rows[at].terms = great_circle_steps::latitude_terms(out.rows[at].lat, degperrad);
                out.columns[at] = longitude_of_digits(field, square, subsquare);
            }
        }
    }
    return out;
}

}  // namespace

const LocatorTables& locator_tables() {
    // Initialised once even when several threads call first, and then shared by reference.
    static const LocatorTables built = build();
    return built;
}

}  // namespace qrb::scoring
