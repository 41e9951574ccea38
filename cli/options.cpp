// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <charconv>

#include "cli/endoutput.h"
#include "scoring/points.h"
#include "text/printable.h"
#include "text/whole.h"

namespace qrb::cli {

// Reads a command's words into options and plain words, and gives commands a shared way to refuse
// or show help. parse_words fills a ParsedWords, value() then looks options up, and
// refused_or_helped turns the outcome into an exit status or lets the command go on. The names,
// values and words kept are views into argv, which must outlive them. A repeated option keeps all
// its entries, and the last one counts.
std::optional<std::string_view> ParsedWords::value(std::string_view name) const {
    std::optional<std::string_view> last;
    for (const GivenOption& given : options)
        if (given.name == name) last = given.value;
    return last;
}

bool ParsedWords::has(std::string_view name) const { return value(name).has_value(); }

namespace {

bool is_option(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

// Stops at the first problem and leaves in parsed what was read so far, so the caller must look at
// the message before using it.
std::string parse_words(int argc, char** argv, const std::vector<KnownOption>& known, ParsedWords& parsed) {
    bool options_ended = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (options_ended || !is_option(word)) {
            parsed.words.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        // Taken before the known options are searched, so commands need not list it. Later words
        // are still checked.
        if (word == "--help" || word == "-h") {
            parsed.help = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        // Without '=' the position is npos and substr yields the whole word.
        const std::string_view name = word.substr(0, equals);
        const KnownOption* match = nullptr;
        for (const KnownOption& option : known)
            if (option.name == name) match = &option;
        if (!match) return "unknown option '" + text::printable(name) + "'";
        if (match->needs.empty()) {
            if (equals != std::string_view::npos) return std::string(name) + " takes no value";
            parsed.options.push_back({name, {}});
            continue;
        }
        std::string_view value;
        // After '=' anything is a value, even nothing or a word starting with '-'.
        if (equals != std::string_view::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < argc && !is_option(argv[i + 1])) {
            // Steps over the value, so the loop does not read it again as a plain word.
            value = argv[++i];
        } else {
            return std::string(name) + " needs " + std::string(match->needs);
        }
        parsed.options.push_back({name, value});
    }
    return {};
}

std::optional<int> band_number(std::string_view text) {
    // The range only bounds the number; known_band then refuses those between the bands, such as
    // 100.
    const std::optional<int> mhz = text::whole_number(text, 1, 1296);
    if (!mhz || !scoring::known_band(*mhz)) return std::nullopt;
    return mhz;
}

void usage_problem(std::FILE* err, std::string_view command, std::string_view problem) {
    // The views need not end in a null, so each is printed with its length.
    std::fprintf(err, "qrbtally %.*s: %.*s\nTry 'qrbtally %.*s --help'.\n", static_cast<int>(command.size()),
                 command.data(), static_cast<int>(problem.size()), problem.data(), static_cast<int>(command.size()),
                 command.data());
}

std::optional<int> refused_or_helped(std::string_view problem, bool help, std::string_view command,
                                     const char* usage_text, std::FILE* out, std::FILE* err) {
    // A problem comes before help: "--help --bogus" is refused with status 2.
    if (!problem.empty()) {
        usage_problem(err, command, problem);
        return 2;
    }
    if (!help) return std::nullopt;
    std::fputs(usage_text, out);
    const std::string who = "qrbtally " + std::string(command);
    return end_output(out, err, who.c_str());
}

}  // namespace qrb::cli
