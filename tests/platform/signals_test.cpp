// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace qrb::platform {

namespace {

// The handlers only note the signal: the process goes on, and the key wait
// finds the signal's number.
TEST(StopSignals, AreNotedAndTheProcessGoesOn) {
    for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
        catch_stop_signals();
        EXPECT_EQ(stop_signal(), 0);
        std::raise(signo);
        EXPECT_EQ(stop_signal(), signo);
        release_stop_signals();
    }
}

TEST(StopSignals, ReleaseBringsBackTheEarlierHandler) {
    struct sigaction mine {};
    mine.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGHUP, &mine, &before);
    catch_stop_signals();
    release_stop_signals();
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGHUP, &before, nullptr);
}

}  // namespace

}  // namespace qrb::platform
