#include "flow/titlelogo.h"

#include <cstddef>

namespace {

constexpr char full = static_cast<char>(219);
constexpr char lowerhalf = static_cast<char>(220);
constexpr char upperhalf = static_cast<char>(223);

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

constexpr std::size_t letterwidth = letters[0].size();
constexpr std::size_t barwidth = letterwidth + 2;  // one column beyond the letters each side

bool inked(int pixelrow, std::size_t col) {
    // A blank pixel row above and below the letters keeps them off the bars.
    const int r = pixelrow - 1;
    return r >= 0 && r < static_cast<int>(letters.size()) && letters[r][col] == '#';
}

// Line n (1 to 9) of the letters: pixel rows 2n-2 and 2n-1, behind one
// blank so that the letters sit centred under the bars.
std::string letterline(int n) {
    std::string line(1, ' ');
    for (std::size_t col = 0; col < letterwidth; ++col) {
        const bool top = inked(2 * n - 2, col);
        const bool bottom = inked(2 * n - 1, col);
        line += top && bottom ? full : top ? upperhalf : bottom ? lowerhalf : ' ';
    }
    return line;
}

std::array<std::string, 11> drawlogo() {
    std::array<std::string, 11> logo;
    logo[0] = std::string(barwidth, upperhalf);
    for (int n = 1; n <= 9; ++n) logo[n] = letterline(n);
    logo[10] = std::string(barwidth, lowerhalf);
    return logo;
}

}  // namespace

const std::array<std::string, 11>& titlelogo() {
    static const std::array<std::string, 11> logo = drawlogo();
    return logo;
}
