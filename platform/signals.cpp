// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/signals.h"

#include <csignal>

namespace qrb::platform {

namespace {

constexpr int caught[] = {SIGTERM, SIGHUP, SIGINT};
volatile std::sig_atomic_t arrived = 0;
struct sigaction earlier[sizeof caught / sizeof caught[0]];
bool installed = false;

extern "C" void note(int signo) { arrived = signo; }

}  // namespace

void catch_stop_signals() {
    if (installed) return;
    struct sigaction act {};
    act.sa_handler = note;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;  // no SA_RESTART: a waiting poll(2) returns at once
    for (unsigned i = 0; i < sizeof caught / sizeof caught[0]; ++i) sigaction(caught[i], &act, &earlier[i]);
    arrived = 0;
    installed = true;
}

void release_stop_signals() {
    if (!installed) return;
    for (unsigned i = 0; i < sizeof caught / sizeof caught[0]; ++i) sigaction(caught[i], &earlier[i], nullptr);
    installed = false;
}

int stop_signal() { return arrived; }

void stop_if_asked() {
    if (const int signo = stop_signal()) throw Interrupted{signo};
}

}  // namespace qrb::platform
