/*
 * Computes the latitude and longitude tables for every in-range locator digit triple on the first
 * request and hands out the same tables afterwards.
 */
#include "scoring/locatortables.h"

#include "scoring/locator.h"

namespace {

LocatorTables build() {
    LocatorTables out;
    const float degperrad = greatcirclesteps::degreesperradian();
    for (int field = 0; field < 18; ++field) {
        for (int square = 0; square < 10; ++square) {
            for (int subsquare = 0; subsquare < 24; ++subsquare) {
                // One index serves both tables; the last triple, 17, 9, 23, gives 4319.
                const int at = locatorindex(field, square, subsquare);
                out.rows[at].lat = latitudeofdigits(field, square, subsquare);
                out.rows[at].terms = greatcirclesteps::latitudeterms(out.rows[at].lat, degperrad);
                out.columns[at] = longitudeofdigits(field, square, subsquare);
            }
        }
    }
    return out;
}

}  // namespace

const LocatorTables& locatortables() {
    // Initialised once, even when threads race here.
    static const LocatorTables built = build();
    return built;
}
