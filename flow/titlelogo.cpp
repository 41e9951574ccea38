// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/titlelogo.h"

#include <cstddef>

namespace qrb::flow {

namespace {

constexpr char full = static_cast<char>(219);
constexpr char lower_half = static_cast<char>(220);
constexpr char upper_half = static_cast<char>(223);

// The name drawn in square pixels, '#' inked: 16 pixel rows of 63 columns,
// eight letters of seven columns with one blank between them. A character
// cell is twice as tall as it is wide, so two pixel rows fold into one line
// of half blocks.
constexpr std::array<std::string_view, 16> letters = {
    ".#####..######..######..#######..#####..##......##......##...##",
    "#######.#######.#######.#######.#######.##......##......##...##",
    "##...##.##...##.##...##...###...##...##.##......##......##...##",
    "##...##.##...##.##...##...###...##...##.##......##......##...##",
    "##...##.##...##.##...##...###...##...##.##......##.......##.##.",
    "##...##.##...##.##..##....###...##...##.##......##.......##.##.",
    "##...##.#######.######....###...##...##.##......##........###..",
    "##...##.######..######....###...#######.##......##........###..",
    "##...##.##.##...##..##....###...#######.##......##........###..",
    "##...##.##..##..##...##...###...##...##.##......##........###..",
    "##.#.##.##..##..##...##...###...##...##.##......##........###..",
    "##.####.##...##.##...##...###...##...##.##......##........###..",
    "##..###.##...##.##...##...###...##...##.##......##........###..",
    "#######.##...##.##...##...###...##...##.##......##........###..",
    ".######.##...##.#######...###...##...##.#######.#######...###..",
    ".....##.##...##.######....###...##...##.#######.#######...###..",
};

constexpr std::size_t letter_width = letters[0].size();
constexpr std::size_t bar_width = letter_width + 2;  // one column beyond the letters each side

bool inked(int pixel_row, std::size_t col) {
    // A blank pixel row above and below the letters keeps them off the bars.
    const int r = pixel_row - 1;
    return r >= 0 && r < static_cast<int>(letters.size()) && letters[r][col] == '#';
}

// Line n (1 to 9) of the letters: pixel rows 2n-2 and 2n-1, behind one
// blank so that the letters sit centred under the bars.
std::string letter_line(int n) {
    std::string line(1, ' ');
    for (std::size_t col = 0; col < letter_width; ++col) {
        const bool top = inked(2 * n - 2, col);
        const bool bottom = inked(2 * n - 1, col);
        line += top && bottom ? full : top ? upper_half : bottom ? lower_half : ' ';
    }
    return line;
}

std::array<std::string, 11> draw_logo() {
    std::array<std::string, 11> logo;
    logo[0] = std::string(bar_width, upper_half);
    for (int n = 1; n <= 9; ++n) logo[n] = letter_line(n);
    logo[10] = std::string(bar_width, lower_half);
    return logo;
}

}  // namespace

const std::array<std::string, 11>& title_logo() {
    static const std::array<std::string, 11> logo = draw_logo();
    return logo;
}

}  // namespace qrb::flow
