// SPDX-License-Identifier: GPL-3.0-or-later
// The 25x80 cell screen the program draws on. It knows nothing of any
// terminal: a backend renders it, tests read it back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qrb::console {

struct Cell {
    uint8_t ch = ' ';    // code page 437 byte
    uint8_t fg = 7;      // 0 to 15
    bool blink = false;  // foreground blinks
    uint8_t bg = 0;      // 0 to 7
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    static constexpr int rows = 25;
    static constexpr int cols = 80;

    // Rows and columns count from 1.
    Cell& at(int row, int col) { return cells_[index(row, col)]; }
    const Cell& at(int row, int col) const { return cells_[index(row, col)]; }

    // The characters of one row, 80 CP437 bytes.
    std::string row_text(int row) const;
    // The characters of a part of a row.
    std::string text(int row, int col, int length) const;

    bool operator==(const Screen&) const = default;

private:
    static int index(int row, int col) { return (row - 1) * cols + (col - 1); }
    std::array<Cell, std::size_t{rows} * cols> cells_{};
};

}  // namespace qrb::console
