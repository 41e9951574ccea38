// SPDX-License-Identifier: GPL-3.0-or-later
// The message shown in place of the screen while the terminal is too small.
#pragma once

#include <string>
#include <vector>

namespace qrb::terminal {

// The lines of the message, wrapped to `width` at blanks (a word longer
// than the width is cut), for a terminal of width x height.
std::vector<std::string> size_notice(int width, int height);

}  // namespace qrb::terminal
