// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/locatorcheck.h"

#include <gtest/gtest.h>

#include <string>

#include "scoring/locator.h"

namespace qrb::scoring {

namespace {

using namespace locator_check;

// Every byte at every place of a good locator, upper case only and with a
// to z folded, against the ranges compared one byte at a time. The places
// after it hold 0xFF, whose carries in the sums must not reach back: the
// first refused place is what the wording names.
TEST(LocatorCheck, EveryByteAtEveryPlaceIsRefusedExactlyWhereTheRangesSay) {
    for (int place = 0; place < 6; ++place) {
        for (int c = 0; c < 256; ++c) {
            for (const bool after : {false, true}) {
                std::string text = "JO01AA";
                text[place] = static_cast<char>(c);
                if (after) {
                    for (int later = place + 1; later < 6; ++later) text[later] = '\xFF';
                }
                const int later_refused = after && place < 5 ? place + 2 : 0;
                const auto allowed = [place](int code) {
                    return code >= static_cast<unsigned char>(loc_lowest[place]) &&
                           code <= static_cast<unsigned char>(loc_highest[place]);
                };
                const bool lower_letter = c >= 'a' && c <= 'z' && loc_lowest[place] >= 'A';
                const int exact = allowed(c) ? later_refused : place + 1;
                const int any_case = allowed(lower_letter ? c - 'a' + 'A' : c) ? later_refused : place + 1;
                SCOPED_TRACE(testing::Message()
                             << "byte " << c << " at place " << place + 1 << (after ? ", 0xFF after" : ""));
                const uint64_t word = locator_word(text.data());
                EXPECT_EQ(first_refused_place(refused_places(word)), exact);
                EXPECT_EQ(first_bad_place(text), exact);
                EXPECT_EQ(first_refused_place(refused_places(folded(word))), any_case);
                EXPECT_EQ(first_bad_place_in_any_case(text), any_case);
            }
        }
    }
}

// Only six bytes are looked at; a shorter text is refused where it ends.
TEST(LocatorCheck, TextsOfOtherLengths) {
    EXPECT_EQ(first_bad_place_in_any_case("io91wmXYZ"), 0);
    EXPECT_EQ(first_bad_place_in_any_case("io91"), 5);
    EXPECT_EQ(first_bad_place_in_any_case(""), 1);
    EXPECT_EQ(first_bad_place(std::string("JO01A\0", 6)), 6);
}

}  // namespace

}  // namespace qrb::scoring
