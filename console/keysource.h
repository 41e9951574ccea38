// Where keys come from: the terminal backend, or a script in tests.
#pragma once

#include <string>

class KeySource {
public:
    virtual ~KeySource() = default;
    // The next key if one is waiting, without waiting more than a moment:
    // "" when none, one character, or NUL and the scan code for an extended key.
    virtual std::string poll() = 0;
    // Waits for the next key; the same forms, never "".
    virtual std::string wait() = 0;
};

// Thrown out of a key wait when the program was told to stop (SIGTERM,
// SIGHUP): the flow leaves at the next key wait, never inside a handler.
struct Interrupted {
    int signo;
};
