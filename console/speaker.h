// SPDX-License-Identifier: GPL-3.0-or-later
// Where tones go: the terminal bell, or a recorder in tests.
#pragma once

namespace qrb::console {

class Speaker {
public:
    virtual ~Speaker() = default;
    // Starts a tone of hz for ticks clock ticks (18.2 a second) and returns
    // while it sounds.
    virtual void tone(int hz, float ticks) = 0;
    // Stops a tone that is still sounding.
    virtual void stop() = 0;
};

// A speaker that makes no sound, for runs without a terminal.
class SilentSpeaker : public Speaker {
public:
    void tone(int /*hz*/, float /*ticks*/) override {}
    void stop() override {}
};

}  // namespace qrb::console
