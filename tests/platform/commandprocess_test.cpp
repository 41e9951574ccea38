// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandprocess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace qrb::platform {

namespace {

// Arenas past the two shared ones reserve at most an eighth of a limit of
// address space; without a limit every thread of the largest pool has one.
TEST(CommandArenas, ReserveAtMostAnEighthOfTheAddressLimit) {
    constexpr std::uint64_t mib = std::uint64_t{1} << 20;
    const struct {
        std::optional<std::uint64_t> limit;
        int arenas;
    } cases[] = {
        {std::nullopt, most_arenas},
        {0, 2},
        {30'000 * 1024, 2},   // the out-of-memory test's ulimit -v
        {200'000 * 1024, 2},  // the hostile-world test's
        {512 * mib - 1, 2},
        {512 * mib, 3},
        {1024 * mib, 4},
        {8191 * mib, 17},
        {std::uint64_t{1} << 40, most_arenas},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(command_arenas(c.limit), c.arenas) << (c.limit ? *c.limit : 0);
        if (c.limit && command_arenas(c.limit) > 2) {
            EXPECT_LE(std::uint64_t(command_arenas(c.limit) - 2) * 64 * mib, *c.limit / 8);
        }
    }
}

}  // namespace

}  // namespace qrb::platform
