// SPDX-License-Identifier: GPL-3.0-or-later
// One strict reading of the words after a command without the screen:
// "--opt value" and "--opt=value", "--" ends the options, "-" alone is a
// word (standard input). Anything else starting with "-" must be a known
// option; a value is never taken from a word that is itself an option
// ("--band -h" lacks its value; "--band=-h" gives it).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrb::cli {

struct KnownOption {
    std::string_view name;   // "--band"
    std::string_view needs;  // for a value: what it needs ("a locator"); "" for a flag
};

struct GivenOption {
    std::string_view name;
    std::string_view value;  // "" for a flag
};

struct ParsedWords {
    bool help = false;                     // --help or -h
    std::vector<GivenOption> options;      // in the order given
    std::vector<std::string_view> words;   // everything that is no option

    // The last value given for name, if any.
    std::optional<std::string_view> value(std::string_view name) const;
    bool has(std::string_view name) const;
};

// Reads argv against the known options; "" when they are usable, else the
// one-line message naming what is wrong.
std::string parse_words(int argc, char** argv, const std::vector<KnownOption>& known, ParsedWords& parsed);


// A band for --band: one of the screen's bands in MHz, or nothing.
std::optional<int> band_number(std::string_view text);
inline constexpr std::string_view band_choices = "50, 70, 144, 432 or 1296";

// Says a usage problem as one line and the hint to --help: status 2 follows.
void usage_problem(std::FILE* err, std::string_view command, std::string_view problem);

// What a command does before its work: a usage problem said (status 2), or
// the help written (the status of writing it); nothing when it goes on.
std::optional<int> refused_or_helped(std::string_view problem, bool help, std::string_view command,
                                     const char* usage_text, std::FILE* out, std::FILE* err);

}  // namespace qrb::cli
