// SPDX-License-Identifier: GPL-3.0-or-later
// What is wrong with a locator given to a command without the screen, in the
// one wording that qrb, score and check all use.
#pragma once

#include <string>
#include <string_view>

namespace qrb::scoring {

// "" when the text (in any case) is a six-character locator from AA00AA to
// RR99XX; otherwise why not, the text quoted with unprintable bytes escaped.
std::string locator_problem(std::string_view typed);

}  // namespace qrb::scoring
