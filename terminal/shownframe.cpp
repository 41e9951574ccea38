// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/shownframe.h"

namespace qrb::terminal {

// Compares the new screen with the kept copy and gathers neighbouring changed cells into runs that
// never cross a row; while valid_ is false, every row becomes one full run.
std::vector<CellRun> ShownFrame::update(const console::Screen& now) {
    std::vector<CellRun> runs;
    for (int row = 1; row <= console::Screen::rows; ++row) {
        int col = 1;
        while (col <= console::Screen::cols) {
            if (valid_ && now.at(row, col) == shown_.at(row, col)) {
                ++col;
                continue;
            }
            const int start = col;
            while (col <= console::Screen::cols && !(valid_ && now.at(row, col) == shown_.at(row, col))) ++col;
            // If columns 5 to 7 differ, col stops at 8 and the length is 3.
            runs.push_back({row, start, col - start});
        }
    }
    shown_ = now;
    valid_ = true;
    return runs;
}

}  // namespace qrb::terminal
