// SPDX-License-Identifier: GPL-3.0-or-later
// The console operations every screen is drawn with: colours, cursor,
// writing and clearing the cell screen, the key poll and read, tones.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/keysource.h"
#include "console/screen.h"
#include "console/speaker.h"

namespace qrb::console {

// Key codes as the program sees them.
namespace key {
constexpr char nul = 0;
constexpr char bs = 8;
constexpr char tab = 9;
constexpr char cr = 13;
constexpr char ctrl_z = 26;
constexpr char esc = 27;
constexpr char f2_scan = 60;
inline const std::string f2{'\0', f2_scan};
}  // namespace key

// What becomes of the cells the console writes: kept for a terminal or a
// test to read, or not kept when no one sees the flow (the batch scorer types
// a log into it). An unseen console moves its cursor all the same. The flow
// only ever writes the screen, so nothing it does depends on the choice.
enum class Cells { kept, unseen };

class Console {
public:
    Console(KeySource& keys, Speaker& speaker, Display* display = nullptr, Cells cells = Cells::kept)
        : keys_(keys), speaker_(speaker), display_(display), cells_(cells) {}

    // Foreground 0 to 31 (16 added makes it blink), background 0 to 7.
    void setcolour(int fg, int bg) {
        fg_ = fg & 31;
        bg_ = bg & 7;
    }
    // Row 1 to 25, column 1 to 80.
    void locate(int row, int col) {
        row_ = std::clamp(row, 1, Screen::rows);
        col_ = std::clamp(col, 1, Screen::cols);
    }
    // Writes text at the cursor in the current colours; never past column 80
    // and never scrolling. With a line end the cursor goes to column 1 of the
    // next row.
    void show(std::string_view text, bool line_end);
    // Blanks rows 1 to 24 in the current colours; row 25 is left alone.
    void cls();

    // "" when no key is waiting, else one character or NUL and a scan code.
    std::string pollkey();
    // Waits for a key and returns one character; an extended key comes as
    // NUL on this call and the scan code on the next.
    char readkey();

    // Throws away the keys typed ahead: what comes next was typed after
    // the screen as it stands now was seen.
    void discard_typed_ahead() {
        pending_scan_.clear();
        keys_.discard();
    }

    // Shows the screen now, before something that can take time.
    void present() {
        if (display_) display_->present();
    }

    void tone(int hz, float ticks) { speaker_.tone(hz, ticks); }
    void beep() { tone(400, 2); }
    void stop_tone() { speaker_.stop(); }

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    int row() const { return row_; }
    int col() const { return col_; }

private:
    KeySource& keys_;
    Speaker& speaker_;
    Display* display_;
    Cells cells_;
    Screen screen_;
    int fg_ = 7;
    int bg_ = 0;
    int row_ = 1;
    int col_ = 1;
    std::string pending_scan_;  // second half of an extended key read by readkey
};

// Runs of one character to show, at most a screen row long: blanks clear a
// part of a row, underscores are the empty places of a field.
std::string_view blanks(int count);
std::string_view underscores(int count);

// Writes text at a place in colours: set colours, locate, show.
inline void show_at(Console& console, int row, int col, int fg, int bg, std::string_view text, bool line_end = true) {
    console.setcolour(fg, bg);
    console.locate(row, col);
    console.show(text, line_end);
}

// The columns of row 25 that its messages and questions reach (the
// printer's question is the longest).
constexpr int message_width = 37;
// Erases the message line: blanks in 7 on 1 over every message's width.
inline void clear_message_line(Console& console) {
    show_at(console, Screen::rows, 1, 7, 1, blanks(message_width), false);
}

}  // namespace qrb::console
