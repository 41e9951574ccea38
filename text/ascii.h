// SPDX-License-Identifier: GPL-3.0-or-later
// ASCII character classes, case folding and whole numbers for the text of
// logs and command lines: byte by byte, the same in every locale.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qrb::text {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// a to z become A to Z; every other byte stays as it is.
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool is_letter(char c) { return upper(c) >= 'A' && upper(c) <= 'Z'; }
constexpr bool is_letter_or_digit(char c) { return is_digit(c) || is_letter(c); }

// Printable ASCII: a space to a tilde.
constexpr bool is_printable(char c) { return c >= 0x20 && c < 0x7F; }

// The white space of the C locale: blank, tab, line feed, vertical tab,
// form feed and carriage return.
constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// At least one byte, and every byte a digit.
bool all_digits(std::string_view text);

// The upper-case form of a text: a to z become A to Z, nothing else changes.
std::string uppercase(std::string_view text);

// The same letters in any case.
bool same_ignoring_case(std::string_view a, std::string_view b);
bool starts_ignoring_case(std::string_view text, std::string_view start);

// The fields of a line between its separators ("a\t\tb" is "a", "", "b"):
// views into line.
std::vector<std::string_view> fields_of(std::string_view line, char separator = '\t');

}  // namespace qrb::text
