// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/screen.h"

namespace qrb::console {

std::string Screen::row_text(int row) const { return text(row, 1, cols); }

std::string Screen::text(int row, int col, int length) const {
    std::string out;
    // A length that runs past column 80 is cut there: from column 79, a length of 5 gives 2
    // characters.
    for (int c = col; c < col + length && c <= cols; ++c) out.push_back(static_cast<char>(at(row, c).ch));
    return out;
}

}  // namespace qrb::console
