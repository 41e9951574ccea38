// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/whole.h"

#include <gtest/gtest.h>

namespace qrb::text {

namespace {

// Checks that a count and its noun are joined by a blank, with an "s" added for every count but 1;
// 0 is plural, and so is 11, although it ends in 1.
TEST(Counted, OneIsSingularEveryOtherCountPlural) {
    const struct {
        long count;
        const char* noun;
        const char* shown;
    } cases[] = {{0, "QSO", "0 QSOs"},       {1, "QSO", "1 QSO"},        {2, "QSO", "2 QSOs"},
                 {1, "log", "1 log"},         {11, "log", "11 logs"},
                 {1, "minute", "1 minute"},   {3000, "record", "3000 records"}};
    for (const auto& c : cases) EXPECT_EQ(counted(c.count, c.noun), c.shown) << c.count << " " << c.noun;
}

}  // namespace

}  // namespace qrb::text
