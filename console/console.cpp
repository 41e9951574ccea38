#include "console/console.h"

#include <algorithm>
#include <utility>

void Console::setcolour(int fg, int bg) {
    fg_ = fg & 31;
    bg_ = bg & 7;
}

void Console::locate(int row, int col) {
    row_ = std::clamp(row, 1, Screen::rows);
    col_ = std::clamp(col, 1, Screen::cols);
}

void Console::show(std::string_view text, bool lineend) {
    for (char ch : text) {
        if (col_ > Screen::cols) break;
        Cell& cell = screen_.at(row_, col_);
        cell.ch = static_cast<uint8_t>(ch);
        cell.fg = static_cast<uint8_t>(fg_ & 15);
        cell.blink = (fg_ & 16) != 0;
        cell.bg = static_cast<uint8_t>(bg_);
        ++col_;
    }
    if (lineend) {
        col_ = 1;
        if (row_ < Screen::rows) ++row_;
    }
}

void Console::cls() {
    const Cell blank{' ', static_cast<uint8_t>(fg_ & 15), (fg_ & 16) != 0, static_cast<uint8_t>(bg_)};
    for (int r = 1; r < Screen::rows; ++r)
        for (int c = 1; c <= Screen::cols; ++c) screen_.at(r, c) = blank;
    row_ = 1;
    col_ = 1;
}

std::string Console::pollkey() {
    if (!pendingscan_.empty()) return std::exchange(pendingscan_, std::string());
    return keys_.poll();
}

char Console::readkey() {
    if (!pendingscan_.empty()) return std::exchange(pendingscan_, std::string())[0];
    std::string k = keys_.wait();
    if (k.size() > 1) pendingscan_ = k.substr(1);
    return k[0];
}

std::string uppercase(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

void showat(Console& console, int row, int col, int fg, int bg, std::string_view text, bool lineend) {
    console.setcolour(fg, bg);
    console.locate(row, col);
    console.show(text, lineend);
}
