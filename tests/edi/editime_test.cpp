// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/editime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qrb::edi {

namespace {

// Checks edi_minute, which turns a date and a time given as digits into a running count of
// minutes, and edi_when, which turns the count back into text. Minute 0 is 2000-01-01 0000, so the
// difference of two results is a length of time and earlier moments are negative. Text that names
// no real minute gives an empty result.
TEST(EdiMinute, DatesAndTimesOfTheContest) {
    const auto at = [](const char* date, const char* time) { return edi_minute(date, time); };
    // Minutes count on across midnight, month ends and leap days.
    EXPECT_EQ(*at("000101", "0000"), 0);
    EXPECT_EQ(*at("260503", "0003") - *at("260502", "2358"), 5);
    EXPECT_EQ(*at("260601", "0000") - *at("260531", "2359"), 1);
    EXPECT_EQ(*at("240301", "0000") - *at("240229", "0000"), 1440);
    EXPECT_EQ(*at("270101", "0000") - *at("261231", "2300"), 60);
    // A four-digit year is read as written.
    EXPECT_EQ(*at("20260502", "1400"), *at("260502", "1400"));
    EXPECT_EQ(*at("20240301", "0000") - *at("20240229", "0000"), 1440);
    EXPECT_EQ(*at("19991231", "2359"), -1);
    // edi_when has to undo edi_minute below zero too: 19991231 1359 is minute -601, which must
    // round down to the day before day 0, not towards it.
    for (const char* date : {"20260502", "19991231", "20240229", "20000101", "21000301"})
        for (const char* time : {"0000", "1359", "2359"})
            EXPECT_EQ(edi_when(*at(date, time)), std::string(date) + " " + time);
    for (const auto& [date, time] : std::vector<std::pair<const char*, const char*>>{
             {"230229", "1200"}, {"260431", "1200"}, {"261301", "1200"}, {"260500", "1200"}, {"260502", "2400"},
             {"260502", "1260"}, {"26052", "1200"}, {"260502", "120"}, {"2605O2", "1200"}, {"260502", "12:0"},
             {"2026052", "1200"}, {"20230229", "1200"}, {"202605021", "1200"}, {"2026-5-2", "1200"}})
        EXPECT_FALSE(at(date, time)) << date << " " << time;
}

}  // namespace

}  // namespace qrb::edi
