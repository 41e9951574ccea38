// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrb::cli {

namespace {

const std::vector<KnownOption> known = {{"--tsv", ""}, {"--band", "a value in MHz"}, {"--home", "a locator"}};

// The problem, or what was read: "help" when asked for, each option as
// name=value (a flag as its name), then "|" and the other words.
std::string parsed(std::vector<std::string> words) {
    std::vector<char*> argv;
    argv.reserve(words.size());
    for (std::string& word : words) argv.push_back(word.data());
    ParsedWords read;
    std::string problem = parse_words(static_cast<int>(argv.size()), argv.data(), known, read);
    if (!problem.empty()) return problem;
    std::string text = read.help ? "help " : "";
    for (const GivenOption& option : read.options) {
        text.append(option.name);
        if (option.name != "--tsv") text.append("=").append(option.value);
        text.append(" ");
    }
    text += "|";
    for (const std::string_view word : read.words) text.append(" ").append(word);
    return text;
}

TEST(Options, AValueIsNeverAWordThatIsAnOption) {
    const struct {
        std::vector<std::string> words;
        const char* read;
    } cases[] = {
        {{"--band", "432", "--tsv", "IO91WM"}, "--band=432 --tsv | IO91WM"},
        {{"--band=432"}, "--band=432 |"},
        {{"--band="}, "--band= |"},
        // A word that starts with "-" and is longer than one character is an
        // option, so it is never the value of the one before it.
        {{"--band", "-h"}, "--band needs a value in MHz"},
        {{"--band", "--tsv"}, "--band needs a value in MHz"},
        {{"--band", "-5"}, "--band needs a value in MHz"},
        {{"--band", "--"}, "--band needs a value in MHz"},
        {{"--home", "--band", "432"}, "--home needs a locator"},
        {{"--band"}, "--band needs a value in MHz"},
        // Given with "=", any value is the value: the command judges it.
        {{"--band=-h"}, "--band=-h |"},
        {{"--band=--tsv"}, "--band=--tsv |"},
        // "-" alone is a word (standard input), and so may be a value.
        {{"--band", "-"}, "--band=- |"},
        {{"-", "--tsv"}, "--tsv | -"},
        // "--" ends the options: what follows is words, options or not.
        {{"--", "--band", "-h"}, "| --band -h"},
        {{"-h", "--band", "144"}, "help --band=144 |"},
        {{"--help"}, "help |"},
        {{"--tsv=yes"}, "--tsv takes no value"},
        {{"-x"}, "unknown option '-x'"},
        {{"--band2=144"}, "unknown option '--band2'"},
    };
    for (const auto& c : cases) {
        std::string words;
        for (const std::string& word : c.words) words += word + " ";
        EXPECT_EQ(parsed(c.words), c.read) << words;
    }
}

}  // namespace

}  // namespace qrb::cli
