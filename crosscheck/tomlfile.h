// SPDX-License-Identifier: GPL-3.0-or-later
// What the readers of the manager's TOML files (the rules, the decisions)
// share: the file read whole, its dates and times as minutes, and a problem
// placed at its line and column.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <toml++/toml.h>

#include "text/printable.h"

namespace qrb::crosscheck {

// No manager's file is anywhere near this; a larger one is not one.
inline constexpr long largest_manager_file = 1 << 20;

// The whole text of a regular file of at most largest_manager_file bytes,
// else nothing and why not.
std::optional<std::string> small_file_text(const std::string& path, std::string& why);

// of_text(the file's whole text) for the file at path; where it cannot be
// read, nothing, and problem says "FILE: why".
template <typename OfText>
auto read_manager_file(const std::string& path, std::string& problem, OfText of_text)
    -> decltype(of_text(std::string_view())) {
    std::string why;
    const std::optional<std::string> text = small_file_text(path, why);
    if (!text) {
        problem = text::printable(path) + ": " + why;
        return std::nullopt;
    }
    return of_text(*text);
}

// Minutes since 2000-01-01 00:00 UTC of a TOML date, time and offset (in
// minutes east of UTC); none outside the years 2000 to 2099.
std::optional<long> utc_minute(const toml::date& date, const toml::time& time, int offset);

// "FILE:LINE:COLUMN: what", printable.
std::string placed(const std::string& path, const toml::source_position& at, std::string_view what);

}  // namespace qrb::crosscheck
