// SPDX-License-Identifier: GPL-3.0-or-later
// What the readers of the manager's TOML files (the rules, the decisions)
// share: the file read whole and bounded, its nesting measured before the
// TOML library reads it, its dates and times as minutes, and a problem
// placed at its line and column.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <toml++/toml.h>

#include "text/printable.h"

namespace qrb::crosscheck {

// No manager's file is anywhere near this; a larger one is not one.
inline constexpr std::size_t largest_manager_file = 1 << 20;

// The whole text of a file, of a pipe handed over (<(...)) or, for "-", of
// standard_input, read to its end, of at most largest_manager_file bytes;
// else nothing and why not ("is larger than any KIND"). A FIFO, a socket
// or a device is refused before it is opened (edi::open_input).
std::optional<std::string> manager_file_text(const std::string& path, std::FILE* standard_input,
                                             std::string_view kind, std::string& why);

// The name a manager's file goes by in problems: <stdin> for "-".
inline std::string manager_file_name(const std::string& path) { return path == "-" ? "<stdin>" : path; }

// of_text(the file's whole text, its name) for the file at path, a KIND
// ("rules file"); where it cannot be read, nothing, and problem says
// "FILE: why".
template <typename OfText>
auto read_manager_file(const std::string& path, std::FILE* standard_input, std::string_view kind,
                       std::string& problem, OfText of_text) -> decltype(of_text(std::string_view(), std::string())) {
    std::string why;
    const std::string name = manager_file_name(path);
    const std::optional<std::string> text = manager_file_text(path, standard_input, kind, why);
    if (!text) {
        problem = text::printable(name) + ": " + why;
        return std::nullopt;
    }
    return of_text(*text, name);
}

// Where the text of a KIND ("rules file") nests deeper than the TOML
// library is let read (tomldepth.h), "FILE:LINE:COLUMN: what; no KIND needs
// so many"; nothing when it does not. Each reader of a manager's text asks
// this before it parses: the library would recurse as deep as the text
// nests.
std::optional<std::string> nested_too_deep(std::string_view text, const std::string& path, std::string_view kind);

// Minutes since 2000-01-01 00:00 UTC of a TOML date, time and offset (in
// minutes east of UTC); none outside the years 2000 to 2099.
std::optional<long> utc_minute(const toml::date& date, const toml::time& time, int offset);

// "FILE:LINE:COLUMN: what", printable.
std::string placed(const std::string& path, const toml::source_position& at, std::string_view what);

}  // namespace qrb::crosscheck
