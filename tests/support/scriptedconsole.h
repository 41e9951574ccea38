// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted console for tests: keys come from a script, tones are
// recorded, and the screen is read back from the cell buffer.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/queuedkeys.h"
#include "console/speaker.h"

namespace qrb::test {

// The screen as 25 numbered rows of text (CP437 shown as UTF-8 glyphs).
std::string screen_dump(const console::Screen& screen);

// Thrown when the script has no key left: it ends the run.
using ScriptEnded = console::KeysRunOut;

// A script is text typed key by key, with named keys in angle brackets:
// <CR> <ESC> <BS> <TAB> <F1>..<F12> <LEFT> <RIGHT> <UP> <DOWN> <HOME> <END>
// <PGUP> <PGDN> <INS> <DEL> <NUL>, <IDLE> for one poll that finds no key and
// <IDLE5> for five; <LT> types "<". <STOP> is a stop signal (SIGTERM) noticed
// by the key wait at that point: it throws Interrupted, as the terminal does.
class ScriptedKeys : public console::QueuedKeys {
public:
    explicit ScriptedKeys(const std::string& script = "") { add(script); }
    void add(const std::string& script);
    std::string poll() override;
    std::string wait() override;

protected:
    // A stop signal is not a key: discard() leaves it.
    bool typed(std::string_view key) const override;
};

// The screen as the terminal would show it: a dump of the cell screen each
// time the flow asks for it to be shown before a device operation.
class RecordingDisplay : public console::Display {
public:
    void present() override {
        if (screen) frames.push_back(screen_dump(*screen));
    }
    const console::Screen* screen = nullptr;
    std::vector<std::string> frames;
};

struct Tone {
    int hz;
    float ticks;
    bool operator==(const Tone&) const = default;
};

class RecordingSpeaker : public console::Speaker {
public:
    void tone(int hz, float ticks) override { tones.push_back({hz, ticks}); }
    void stop() override { ++stops; }
    std::vector<Tone> tones;
    int stops = 0;
    int beeps() const;
};


// The colours of a part of a row as "F/B" of its first cell; a check that
// every cell of it has the same colours.
std::string colours(const console::Screen& screen, int row, int col, int length);

}  // namespace qrb::test
