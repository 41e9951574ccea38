// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that ask the program to stop: every signal sent from outside
// whose default would end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT,
// SIGUSR1, SIGUSR2, SIGALRM, SIGPWR, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
// SIGSTKFLT, the real-time signals, and SIGTRAP and SIGSYS when another
// process sends them; at the keyboard Ctrl-C and Ctrl-\ are
// ordinary keys in raw mode). The handlers only note the signal; every wait
// of the program (a key, a device) asks for it and leaves the flow at a safe
// point, so the contest is rescued and the terminal put back.
//
// SIGPIPE and SIGXFSZ are ignored meanwhile: the write that met a reader
// gone or the file-size limit fails with EPIPE or EFBIG, a disk fault like
// any other. The program's own faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, and SIGTRAP and SIGSYS raised by the kernel) are left at their
// defaults: the state they leave may be corrupt, and nothing is written from
// it. SIGKILL and SIGSTOP cannot be caught: the crash journal keeps the
// contacts then.
#pragma once

namespace qrb::platform {

// Thrown out of a wait when the program was told to stop: the flow leaves
// there, never inside a half-done change of the contest.
struct Interrupted {
    int signo;
};

// Whether a signal is one that asks the program to stop.
bool is_stop_signal(int signo);

// Installs the handlers and the ignored signals; the earlier dispositions
// are kept for release().
void catch_stop_signals();
// Puts the earlier dispositions back.
void release_stop_signals();
// The signal that arrived since the handlers were installed, or 0.
int stop_signal();
// Throws Interrupted when a stop signal has arrived.
void stop_if_asked();

}  // namespace qrb::platform
