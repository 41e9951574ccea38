// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/console.h"

#include <algorithm>
#include <utility>

namespace qrb::console {

void Console::show(std::string_view text, bool line_end) {
    // Every cell of the text takes the same colours; the count is cut at
    // column 80 first, so the loop is a plain copy.
    const std::size_t room = static_cast<std::size_t>(Screen::cols + 1 - col_);
    // Text that ends at column 80 leaves col_ at 81, so room is then 0 and further text is dropped
    // until a line end or locate. At column 75, six characters fit.
    const std::size_t count = std::min(text.size(), room);
    // The count test also keeps at() from being asked for column 81.
    if (count > 0 && cells_ == Cells::kept) {
        Cell pen{' ', static_cast<uint8_t>(fg_ & 15), (fg_ & 16) != 0, static_cast<uint8_t>(bg_)};
        Cell* cells = &screen_.at(row_, col_);
        for (std::size_t i = 0; i < count; ++i) {
            pen.ch = static_cast<uint8_t>(text[i]);
            cells[i] = pen;
        }
    }
    col_ += static_cast<int>(count);
    if (line_end) {
        col_ = 1;
        if (row_ < Screen::rows) ++row_;
    }
}

void Console::cls() {
    const Cell blank{' ', static_cast<uint8_t>(fg_ & 15), (fg_ & 16) != 0, static_cast<uint8_t>(bg_)};
    if (cells_ == Cells::kept)
        for (int r = 1; r < Screen::rows; ++r)
            for (int c = 1; c <= Screen::cols; ++c) screen_.at(r, c) = blank;
    row_ = 1;
    col_ = 1;
}

std::string Console::pollkey() {
    // A scan code left by readkey goes out before any newer key, and the exchange empties the
    // store.
    if (!pending_scan_.empty()) return std::exchange(pending_scan_, std::string());
    return keys_.poll();
}

char Console::readkey() {
    if (!pending_scan_.empty()) return std::exchange(pending_scan_, std::string())[0];
    std::string k = keys_.wait();
    if (k.size() > 1) pending_scan_ = k.substr(1);
    return k[0];
}

namespace {

std::string_view run(const std::string& row, int count) {
    // A negative count would become a huge size_t and give the full row, so it is raised to 0;
    // substr cuts a count above the row's length.
    return std::string_view(row).substr(0, static_cast<std::size_t>(std::max(count, 0)));
}

}  // namespace

std::string_view blanks(int count) {
    // Static, because the view returned points into it after the call.
    static const std::string row(Screen::cols, ' ');
    return run(row, count);
}

std::string_view underscores(int count) {
    static const std::string row(Screen::cols, '_');
    return run(row, count);
}

}  // namespace qrb::console
