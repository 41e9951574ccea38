/*
 * Compares a new screen with the last one cell by cell and groups neighbouring changes into runs.
 */
#include "terminal/shownframe.h"

std::vector<CellRun> ShownFrame::update(const Screen& now) {
    std::vector<CellRun> runs;
    for (int row = 1; row <= Screen::rows; ++row) {
        int col = 1;
        while (col <= Screen::cols) {
            // While valid_ is false no cell counts as equal, so each row becomes one full-width
            // run.
            if (valid_ && now.at(row, col) == shown_.at(row, col)) {
                ++col;
                continue;
            }
            const int start = col;
            while (col <= Screen::cols && !(valid_ && now.at(row, col) == shown_.at(row, col))) ++col;
            runs.push_back({row, start, col - start});
        }
    }
    shown_ = now;
    valid_ = true;
    return runs;
}
