// The signals that ask the program to stop (SIGTERM, SIGHUP, SIGINT from
// outside: at the keyboard Ctrl-C is an ordinary key in raw mode). The
// handlers only note the signal; the key wait asks for it and leaves the
// flow at a safe point.
#pragma once

// Installs the handlers; the earlier ones are kept for release().
void catchstopsignals();
// Puts the earlier handlers back.
void releasestopsignals();
// The signal that arrived since the handlers were installed, or 0.
int stopsignal();
