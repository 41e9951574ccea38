// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/signals.h"

#include <csignal>

namespace qrb::platform {

namespace {

// The signals of fixed number that end the program by default and come
// from outside it; the real-time signals are added at run time (glibc keeps
// the first few for itself, so SIGRTMIN is not a constant).
constexpr int fixed_stops[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                               SIGPWR,  SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGSTKFLT};
constexpr int ignored[] = {SIGPIPE, SIGXFSZ};

volatile std::sig_atomic_t arrived = 0;
struct sigaction earlier[NSIG];  // by signal number
bool installed = false;

extern "C" void note(int signo) { arrived = signo; }

template <class Each>
void for_each_handled(Each each) {
    for (const int signo : fixed_stops) each(signo);
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) each(signo);
    for (const int signo : ignored) each(signo);
}

}  // namespace

bool is_stop_signal(int signo) {
    for (const int stop : fixed_stops)
        if (signo == stop) return true;
    return signo >= SIGRTMIN && signo <= SIGRTMAX;
}

void catch_stop_signals() {
    if (installed) return;
    struct sigaction act {};
    sigemptyset(&act.sa_mask);
    // No SA_RESTART, though the waits do not depend on it: poll(2) is never
    // restarted after a handler, with the flag or without; it fails with EINTR.
    act.sa_flags = 0;
    for_each_handled([&](int signo) {
        act.sa_handler = is_stop_signal(signo) ? note : SIG_IGN;
        sigaction(signo, &act, &earlier[signo]);
    });
    arrived = 0;
    installed = true;
}

void release_stop_signals() {
    if (!installed) return;
    for_each_handled([](int signo) { sigaction(signo, &earlier[signo], nullptr); });
    installed = false;
}

int stop_signal() { return arrived; }

void stop_if_asked() {
    if (const int signo = stop_signal()) throw Interrupted{signo};
}

}  // namespace qrb::platform
