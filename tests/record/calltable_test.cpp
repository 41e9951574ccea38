// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/calltable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qrb::record {

namespace {

// The earliest entry by a plain scan of the table, as the answer is defined.
int16_t scanned(const CallTable& table, int count, const std::string& call) {
    for (int n = 1; n < count; ++n)
        if (table[n] == call) return static_cast<int16_t>(n);
    return 0;
}

TEST(CallTable, FindsTheFirstEqualCallBeforeTheCount) {
    CallTable table;
    const char* calls[] = {"unused", "G4ABC", "G4ABD", "", "G4AB", "G4ABC", "PA0XYZ"};
    for (int n = 0; n < 7; ++n) table.set(n, calls[n]);
    struct Case {
        int count;
        const char* call;
        int16_t first;
    };
    const Case cases[] = {
        {6, "G4ABC", 1},   // the earliest of two
        {6, "PA0XYZ", 0},  // the entry at the count is the contact itself
        {7, "G4ABD", 2},   {7, "G4AB", 4},   // a prefix is not the call
        {7, "G4ABCD", 0},  {7, "g4abc", 0},  // nor a longer or other-case one
        {7, "", 3},        {0, "G4ABC", 0},  {1, "G4ABC", 0},
        {7, "unused", 0},  // entry 0 is never a contact
        {8, "", 3},        {CallTable::entries, "", 3},
        {7, "G4ABE", 0},   // differs only in the last byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " below " << c.count);
        EXPECT_EQ(table.earliest(c.count, c.call), c.first);
    }
}

TEST(CallTable, AnEmptyTableHasEveryEntryEmpty) {
    const CallTable table;
    EXPECT_EQ(table.earliest(CallTable::entries, ""), 1);
    EXPECT_EQ(table[CallTable::entries - 1], "");
    EXPECT_EQ(table.earliest(CallTable::entries, "G4ABC"), 0);
}

TEST(CallTable, AgreesWithAScanWhateverIsOverwritten) {
    // Short calls from two letters, so equal calls are frequent; entries
    // are written in and out of order, over each other, back to empty, and
    // in copies, as loading a file over a log and typing again do.
    std::mt19937 random(3);
    auto call = [&] {
        std::string text(random() % 4, 'A');
        for (char& c : text) c = static_cast<char>('A' + random() % 2);
        return text;
    };
    auto entry = [&] {
        const unsigned kind = random() % 8;
        if (kind == 0) return static_cast<int>(random() % CallTable::entries);
        if (kind == 1) return CallTable::entries - 1 - static_cast<int>(random() % 3);
        return static_cast<int>(random() % 40);
    };
    CallTable table;
    for (int round = 0; round < 20000; ++round) {
        if (round % 5000 == 4999) {
            const CallTable copy = table;
            table.set(entry(), call());  // the copy keeps its own filing
            for (int n = 0; n < 45; ++n) ASSERT_EQ(copy.earliest(n, copy[n]), scanned(copy, n, copy[n]));
            table = copy;
        }
        table.set(entry(), call());
        const int count = random() % 4 == 0 ? static_cast<int>(random() % (CallTable::entries + 1)) : entry();
        const std::string wanted = random() % 2 ? call() : table[entry()];
        ASSERT_EQ(table.earliest(count, wanted), scanned(table, count, wanted))
            << "'" << wanted << "' below " << count << " in round " << round;
    }
}

}  // namespace

}  // namespace qrb::record
