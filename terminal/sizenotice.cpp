// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/sizenotice.h"

#include <sstream>

#include "console/screen.h"

namespace qrb::terminal {

// Composes the message from the required and actual sizes, then fills each line with as many words
// as fit, so that no line is longer than width. A width below 1 gives no lines.
std::vector<std::string> size_notice(int width, int height) {
    const std::string text = "qrbtally needs a terminal of at least " + std::to_string(console::Screen::cols) + "x" +
                             std::to_string(console::Screen::rows) + "; this one is " + std::to_string(width) + "x" +
                             std::to_string(height) + ". Please enlarge it.";
    std::vector<std::string> lines;
    if (width < 1) return lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        while (static_cast<int>(word.size()) > width) {
            // The pending line goes out first to keep the words in order. At width 4, "terminal"
            // then gives "term", and "inal" is placed like an ordinary word.
            if (!line.empty()) lines.push_back(std::move(line)), line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        if (line.empty()) {
            line = word;
        } else if (static_cast<int>(line.size() + 1 + word.size()) <= width) {
            line += ' ' + word;
        } else {
            lines.push_back(std::move(line));
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace qrb::terminal
