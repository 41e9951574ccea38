// SPDX-License-Identifier: GPL-3.0-or-later
// The real terminal: renders the cell screen with ncursesw, decodes keys to
// the PC codes the program expects, rings the bell for tones, and puts the
// terminal back on every way out.
#pragma once

#include <string>

#include "console/display.h"
#include "console/keysource.h"
#include "console/screen.h"
#include "console/speaker.h"
#include "terminal/celllook.h"
#include "terminal/shownframe.h"

namespace qrb::terminal {

class Terminal : public console::KeySource, public console::Speaker, public console::Display {
public:
    Terminal() = default;
    ~Terminal() override;  // restores the terminal
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The screen to render.
    void attach(const console::Screen& screen) { screen_ = &screen; }
    // Takes over the terminal (ncurses, raw keys, colours, signals). Throws
    // std::runtime_error when the terminal cannot be driven.
    void start();
    // Puts the terminal back as it was; safe to call twice.
    void restore();

    // KeySource: render what changed, then wait a moment (poll) or until a
    // key comes (wait). Throws Interrupted when a stop signal arrived, or
    // when the terminal went away (as SIGHUP).
    std::string poll() override;
    std::string wait() override;
    // Empties ncurses' queue and the terminal's input (flushinp).
    void discard() override;

    // Display: renders what changed at once.
    void present() override { render(); }

    // Speaker.
    void tone(int hz, float ticks) override;
    void stop() override;

private:
    void render();
    void show_notice();
    void resized();
    std::string next_key(int timeout_ms);
    bool take_key(std::string& key);
    static void check_stop();

    const console::Screen* screen_ = nullptr;
    bool started_ = false;
    bool utf8_ = true;
    Palette palette_ = Palette::none;
    ShownFrame frame_;
    bool too_small_ = false;   // the size notice stands in place of the screen
    int notice_width_ = 0;     // the size the notice was drawn for
    int notice_height_ = 0;
    int empty_reads_ = 0;     // input said ready but gave nothing: it has ended
    void* term_ = nullptr;    // the ncurses SCREEN
};

}  // namespace qrb::terminal
