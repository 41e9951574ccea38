// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange of a QSO as the cross-check compares it: a serial logged
// against the one sent, a report logged against the one sent.
#pragma once

#include <string_view>

namespace qrb::crosscheck {

// The first run of digits of a serial as a number (written without its
// leading zeros), or "" when it holds none: 011/, 11 and #0011 are one serial.
std::string_view serial_number(std::string_view serial);

// Whether the serial logged is the one sent; nothing sent cannot be judged.
bool serial_agrees(std::string_view received, std::string_view sent);

// Whether the report logged is the one sent: as numbers when both are,
// otherwise as text ignoring case; nothing sent cannot be judged.
bool report_agrees(std::string_view received, std::string_view sent);

}  // namespace qrb::crosscheck
