#include "log/earliestcall.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace {

// The scan as the plain comparison of strings.
int16_t linear(const std::string* calls, int16_t count, const std::string& call) {
    for (int16_t n = 1; n < count; ++n)
        if (calls[n] == call) return n;
    return 0;
}

TEST(EarliestCall, FindsTheFirstEqualCallBeforeTheCount) {
    const std::array<std::string, 7> calls{"unused", "G4ABC", "G4ABD", "", "G4AB", "G4ABC", "PA0XYZ"};
    struct Case { int16_t count; const char* call; int16_t first; };
    const Case cases[] = {
        {6, "G4ABC", 1},   // the earliest of two
        {6, "PA0XYZ", 0},  // the slot at the count is the contact itself
        {7, "G4ABD", 2},   {7, "G4AB", 4},   // a prefix is not the call
        {7, "G4ABCD", 0},  {7, "g4abc", 0},  // nor a longer or other-case one
        {7, "", 3},        {0, "G4ABC", 0},  {1, "G4ABC", 0},
        {7, "G4ABE", 0},   // differs only in the last byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " below " << c.count);
        EXPECT_EQ(earliestcall(calls.data(), c.count, c.call), c.first);
    }
}

TEST(EarliestCall, AgreesWithTheStringComparisonOnRandomLogs) {
    // Short calls from three letters, so equal lengths and equal calls are
    // frequent and differences fall on every byte.
    std::mt19937 random(3);
    std::array<std::string, 202> calls{};
    for (int round = 0; round < 200; ++round) {
        auto call = [&] {
            std::string text(random() % 6, 'A');
            for (char& c : text) c = static_cast<char>('A' + random() % 3);
            return text;
        };
        for (auto& slot : calls) slot = call();
        const auto count = static_cast<int16_t>(random() % calls.size());
        for (int probe = 0; probe < 50; ++probe) {
            const std::string wanted = probe % 2 == 0 ? call() : calls[random() % calls.size()];
            ASSERT_EQ(earliestcall(calls.data(), count, wanted), linear(calls.data(), count, wanted))
                << wanted << " below " << count;
        }
    }
}

}  // namespace
