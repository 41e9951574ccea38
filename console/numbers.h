// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts. Every number shown, printed or written to a file is made
// here, in free format or through a template of "#" places.
#pragma once

#include <string>
#include <string_view>

#include "console/decimal.h"

namespace qrb::console {

// Free format: a sign place ("-" or a blank), the digits, one blank.
std::string freenumber(int value);
std::string freenumber(float value);

// Template format: "###", "+###.###" and the like.
std::string templatenumber(std::string_view pattern, int value);
std::string templatenumber(std::string_view pattern, float value);

// The way every template text is made from a value's digits. The overloads
// above take shortcuts for common values that give the same texts.
std::string template_digits(std::string_view pattern, const Decimal& value);

}  // namespace qrb::console
