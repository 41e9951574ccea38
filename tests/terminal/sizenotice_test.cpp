// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/sizenotice.h"

#include <gtest/gtest.h>

namespace qrb::terminal {

namespace {

// Checks the notice for a terminal that is too small: its wording, its wrapping and its smallest
// sizes. joined puts back the blank dropped at each line break, so one expected sentence serves at
// every width that cuts no word.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : " ") + line;
    return all;
}

TEST(SizeNotice, SaysWhatSizeIsNeededAndWhatThereIs) {
    const auto lines = size_notice(79, 24);
    EXPECT_EQ(joined(lines),
              "qrbtally needs a terminal of at least 80x25; this one is 79x24. Please enlarge it.");
    // The sentence has 82 characters, just too many for one line of 79.
    EXPECT_EQ(lines.size(), 2u);
}

TEST(SizeNotice, WrapsAtBlanksToTheWidth) {
    for (int width : {60, 30, 12}) {
        const auto lines = size_notice(width, 10);
        for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), width) << line;
        EXPECT_EQ(joined(lines), "qrbtally needs a terminal of at least 80x25; this one is " +
                                     std::to_string(width) + "x10. Please enlarge it.");
    }
    // Words longer than a very narrow terminal are cut, never overflow.
    for (const std::string& line : size_notice(4, 3)) EXPECT_LE(line.size(), 4u) << line;
    // No width leaves no room for text, so there are no lines at all.
    EXPECT_TRUE(size_notice(0, 0).empty());
}

}  // namespace

}  // namespace qrb::terminal
