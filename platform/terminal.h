// The real terminal: renders the cell screen with ncursesw, decodes keys to
// the PC codes the program expects, rings the bell for tones, and puts the
// terminal back on every way out.
#pragma once

#include <string>

#include "console/keysource.h"
#include "console/screen.h"
#include "console/speaker.h"

class Terminal : public KeySource, public Speaker {
public:
    Terminal() = default;
    ~Terminal() override;  // restores the terminal
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The screen to render.
    void attach(const Screen& screen) { screen_ = &screen; }
    // Takes over the terminal (ncurses, raw keys, colours, signals).
    void start();
    // Puts the terminal back as it was; safe to call twice.
    void restore();

    // KeySource: render what changed, then wait a moment (poll) or until a
    // key comes (wait). Throws Interrupted when SIGTERM or SIGHUP arrived.
    std::string poll() override;
    std::string wait() override;

    // Speaker.
    void tone(int hz, float ticks) override;
    void stop() override;

private:
    const Screen* screen_ = nullptr;
    bool started_ = false;
};
