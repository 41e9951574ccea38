// SPDX-License-Identifier: GPL-3.0-or-later
// The art of the title screen: the block-letter logo, the notice line and
// the author credit.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qrb::flow {

// Eleven lines of code page 437 blanks and block characters (219 full, 220
// lower half, 223 upper half) spelling the program's name inside a frame of
// half-block bars; the two bars are the widest lines.
const std::array<std::string, 11>& title_logo();

// 36 characters, centred when shown at column 23.
inline constexpr std::string_view title_notice = "Distance scorer for VHF/UHF contests";
// 19 characters, centred when shown at column 31.
inline constexpr std::string_view title_credit = "Qrbtally developers";

}  // namespace qrb::flow
