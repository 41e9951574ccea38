// SPDX-License-Identifier: GPL-3.0-or-later
// How deep a TOML text nests, measured before the TOML library reads it:
// the library reads a table header, a dotted key, an array or an inline
// table by recursion, with no limit of its own, so a small file of
// 31,000 dotted parts runs it out of stack.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qrb::crosscheck {

// No manager's file comes near it: the deepest key a rules file has is
// categories.NAME.sections, three parts, a decisions file's two
// (decision.call); generic TOML rarely goes past ten.
inline constexpr int deepest_toml = 32;

struct TooDeep {
    int line = 0;    // from 1
    int column = 0;  // from 1, in characters (UTF-8 sequences count as one)
    std::string what;  // "an array nested more than 32 deep (...)"
};

// Where the text first goes deeper than deepest_toml levels, counting the
// dotted parts of a key or table header and the arrays and inline tables
// open around it; nothing when it never does. Strings and comments are
// skipped as TOML reads them, so a dot or a bracket in one counts for
// nothing.
std::optional<TooDeep> too_deep_toml(std::string_view text);

}  // namespace qrb::crosscheck
