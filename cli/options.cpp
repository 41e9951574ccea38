#include "cli/options.h"

#include <charconv>

#include "scoring/points.h"
#include "text/printable.h"
#include "text/whole.h"

std::optional<std::string_view> ParsedWords::value(std::string_view name) const {
    std::optional<std::string_view> last;
    for (const GivenOption& given : options)
        if (given.name == name) last = given.value;
    return last;
}

bool ParsedWords::has(std::string_view name) const { return value(name).has_value(); }

namespace {

bool isoption(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

}  // namespace

std::string parsewords(int argc, char** argv, const std::vector<KnownOption>& known, ParsedWords& parsed) {
    bool optionsended = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (optionsended || !isoption(word)) {
            parsed.words.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsended = true;
            continue;
        }
        if (word == "--help" || word == "-h") {
            parsed.help = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string_view name = word.substr(0, equals);
        const KnownOption* match = nullptr;
        for (const KnownOption& option : known)
            if (option.name == name) match = &option;
        if (!match) return "unknown option '" + printable(name) + "'";
        if (match->needs.empty()) {
            if (equals != std::string_view::npos) return std::string(name) + " takes no value";
            parsed.options.push_back({name, {}});
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < argc && !isoption(argv[i + 1])) {
            value = argv[++i];
        } else {
            return std::string(name) + " needs " + std::string(match->needs);
        }
        parsed.options.push_back({name, value});
    }
    return {};
}

std::optional<int> bandnumber(std::string_view text) {
    const std::optional<int> mhz = wholenumber(text, 1, 1296);
    if (!mhz || !knownband(*mhz)) return std::nullopt;
    return mhz;
}

void usageproblem(std::FILE* err, std::string_view command, std::string_view problem) {
    std::fprintf(err, "qrbtally %.*s: %.*s\nTry 'qrbtally %.*s --help'.\n", static_cast<int>(command.size()),
                 command.data(), static_cast<int>(problem.size()), problem.data(), static_cast<int>(command.size()),
                 command.data());
}
