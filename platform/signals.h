// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that ask the program to stop (SIGTERM, SIGHUP, SIGINT from
// outside: at the keyboard Ctrl-C is an ordinary key in raw mode). The
// handlers only note the signal; every wait of the program (a key, a device)
// asks for it and leaves the flow at a safe point.
#pragma once

namespace qrb::platform {

// Thrown out of a wait when the program was told to stop: the flow leaves
// there, never inside a half-done change of the contest.
struct Interrupted {
    int signo;
};

// Installs the handlers; the earlier ones are kept for release().
void catch_stop_signals();
// Puts the earlier handlers back.
void release_stop_signals();
// The signal that arrived since the handlers were installed, or 0.
int stop_signal();
// Throws Interrupted when a stop signal has arrived.
void stop_if_asked();

}  // namespace qrb::platform
