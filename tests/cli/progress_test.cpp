// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/commandrun.h"

namespace qrb::cli {

namespace {

using namespace std::chrono_literals;

// The line is drawn only once the run has lasted a second, then at most
// every tenth of a second (the last step always), and wiped whole.
TEST(Progress, ShownAfterASecondThrottledAndWiped) {
    test::MemoryStream err;
    std::chrono::steady_clock::time_point now{};
    Progress progress(err.file(), true, [&] { return now; });
    progress.update(1, 10, "logs read");
    now += 900ms;
    progress.update(2, 10, "logs read");
    now += 200ms;
    progress.update(3, 10, "logs read");
    now += 50ms;
    progress.update(4, 10, "logs read");  // too soon after the last
    progress.update(10, 10, "logs read");  // the last step is shown at once
    now += 1s;
    progress.update(1'500, 20'000, "logs checked");
    progress.wipe();
    progress.wipe();  // nothing left to wipe
    EXPECT_EQ(err.text(),
              "\rqrbtally check: 3 of 10 logs read"
              "\rqrbtally check: 10 of 10 logs read"
              "\rqrbtally check: 1,500 of 20,000 logs checked"
              "\r" + std::string(44, ' ') + "\r");
}

TEST(Progress, NothingWhereNotShown) {
    test::MemoryStream err;
    std::chrono::steady_clock::time_point now{};
    Progress progress(err.file(), false, [&] { return now; });
    now += 5s;
    progress.update(3, 10, "logs read");
    progress.wipe();
    EXPECT_EQ(err.text(), "");
}

TEST(Progress, NumbersGroupedByThousands) {
    const struct {
        long long n;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {3074405, "3,074,405"}, {-12345, "-12,345"}};
    for (const auto& c : cases) EXPECT_EQ(grouped(c.n), c.text);
}

}  // namespace

}  // namespace qrb::cli
