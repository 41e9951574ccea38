// SPDX-License-Identifier: GPL-3.0-or-later
// What the terminal shows now, kept so that only the cells that changed
// are sent: an idle screen sends nothing.
#pragma once

#include <vector>

#include "console/screen.h"

namespace qrb::terminal {

// A stretch of changed cells on one row; rows and columns from 1.
struct CellRun {
    int row;
    int col;
    int length;
    bool operator==(const CellRun&) const = default;
};

class ShownFrame {
public:
    // The runs of cells where `now` differs from what was shown, in order;
    // `now` counts as shown afterwards.
    std::vector<CellRun> update(const console::Screen& now);
    // Forgets what is shown (after a resize or a clear of the terminal), so
    // that the next update sends every cell.
    void invalidate() { valid_ = false; }

private:
    console::Screen shown_;
    bool valid_ = false;
};

}  // namespace qrb::terminal
