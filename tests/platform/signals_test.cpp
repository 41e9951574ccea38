#include "platform/signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The handlers only note the signal: the process goes on, and the key wait
// finds the signal's number.
TEST(StopSignals, AreNotedAndTheProcessGoesOn) {
    for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
        catchstopsignals();
        EXPECT_EQ(stopsignal(), 0);
        std::raise(signo);
        EXPECT_EQ(stopsignal(), signo);
        releasestopsignals();
    }
}

TEST(StopSignals, ReleaseBringsBackTheEarlierHandler) {
    struct sigaction mine {};
    mine.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGHUP, &mine, &before);
    catchstopsignals();
    releasestopsignals();
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGHUP, &before, nullptr);
}

}  // namespace
