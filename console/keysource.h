// SPDX-License-Identifier: GPL-3.0-or-later
// Where keys come from: the terminal backend, or a script in tests.
#pragma once

#include <string>

#include "platform/signals.h"  // Interrupted: a key wait ends with it on a stop signal

namespace qrb::console {

class KeySource {
public:
    virtual ~KeySource() = default;
    // The next key if one is waiting, without waiting more than a moment:
    // "" when none, one character, or NUL and the scan code for an extended key.
    virtual std::string poll() = 0;
    // Waits for the next key; the same forms, never "".
    virtual std::string wait() = 0;
    // Throws away the keys typed so far and not yet taken, so that a fault
    // that has just been shown is answered only by keys typed after it.
    virtual void discard() = 0;
};

}  // namespace qrb::console
