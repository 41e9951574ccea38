// SPDX-License-Identifier: GPL-3.0-or-later
// Small contests made by hand for the check command's tests, whose scores
// the tests work out from the distances given here.
#pragma once

#include <string>

#include "tests/support/checkrows.h"

namespace qrb::test {

// A QSO record: every serial 001 both ways, so only the calls, locators
// and times decide.
inline std::string qso(const std::string& day, const std::string& time, const std::string& call, const std::string& locator) {
    return day + ";" + time + ";" + call + ";1;59;001;59;001;;" + locator + ";;;;;";
}

// The four stations of every contest here, and the whole km between the
// centres of their locators (scoring/distance's own tests hold the
// distance); the iaru rule gives km + 1 points:
//   OK1AAA JO70AA - OK1BBB JO70CC  15 km, 16 points
//   OK1AAA JO70AA - DL1CCC JO60AA 142 km, 143 points
//   OK1BBB JO70CC - DL1CCC JO60AA 154 km, 155 points
//   OK1AAA JO70AA - OK1DDD JO70EE  30 km, 31 points
//   OK1BBB JO70CC - OK1DDD JO70EE  15 km, 16 points
inline constexpr const char* a = "JO70AA";
inline constexpr const char* b = "JO70CC";
inline constexpr const char* c = "JO60AA";
inline constexpr const char* d = "JO70EE";

// A national championship under doc/rules/national-championship.toml:
// single-band and multi-band entrants on 144, 432 and 1296 MHz, and a
// foreign station that is checked but not ranked.
inline std::string national_contest() {
    const std::string day = "260606";
    return
        edi_log("OK1AAA", "SINGLE", "144 MHz", a,
                      {qso(day, "1400", "OK1BBB", b), qso(day, "1410", "DL1CCC", c), qso(day, "1420", "OK1DDD", d)}) +
        edi_log("OK1BBB", "MULTIBAND", "144 MHz", b, {qso(day, "1400", "OK1AAA", a), qso(day, "1430", "DL1CCC", c)}) +
        edi_log("DL1CCC", "SINGLE", "144 MHz", c, {qso(day, "1410", "OK1AAA", a), qso(day, "1430", "OK1BBB", b)}) +
        // OK1BBB's log holds no QSO with OK1DDD: not-in-log.
        edi_log("OK1DDD", "SINGLE", "144 MHz", d, {qso(day, "1420", "OK1AAA", a), qso(day, "1440", "OK1BBB", b)}) +
        edi_log("OK1AAA", "SINGLE", "432 MHz", a, {qso(day, "1500", "OK1BBB", b)}) +
        edi_log("OK1BBB", "MULTIBAND", "432 MHz", b, {qso(day, "1500", "OK1AAA", a)}) +
        // OK1DDD sent no log of 1296 MHz: unique, and it counts.
        edi_log("OK1BBB", "MULTIBAND", "1296 MHz", b, {qso(day, "1600", "OK1DDD", d)});
}

}  // namespace qrb::test
