#include "app/programoptions.h"

#include <string_view>
#include <vector>

#include "cli/options.h"
#include "text/printable.h"
#include "text/whole.h"

namespace {

std::string secondsproblem(std::string_view from) {
    return std::string(from) + " wants whole seconds from 1 to " + std::to_string(longestprinterwait);
}

}  // namespace

std::string parseprogramoptions(int argc, char** argv, const char* envprinter, const char* envtimeout,
                                ProgramOptions& options) {
    if (envprinter && *envprinter) options.printer = envprinter;
    if (envtimeout && *envtimeout) {
        const std::optional<int> seconds = wholenumber(envtimeout, 1, longestprinterwait);
        if (!seconds) return secondsproblem("QRBTALLY_PRINTER_TIMEOUT");
        options.printerseconds = *seconds;
    }
    static const std::vector<KnownOption> known = {
        {"--printer", "a file, a device or '|command'"},
        {"--printer-timeout", "whole seconds"},
        {"--version", ""},
    };
    ParsedWords parsed;
    if (std::string problem = parsewords(argc, argv, known, parsed); !problem.empty()) return problem;
    if (!parsed.words.empty()) return "unexpected word '" + printable(parsed.words.front()) + "'";
    options.help = parsed.help;
    options.version = parsed.has("--version");
    if (const auto printer = parsed.value("--printer")) {
        if (printer->empty()) return "--printer needs a file, a device or '|command'";
        options.printer = std::string(*printer);
    }
    if (const auto timeout = parsed.value("--printer-timeout")) {
        const std::optional<int> seconds = wholenumber(*timeout, 1, longestprinterwait);
        if (!seconds) return secondsproblem("--printer-timeout");
        options.printerseconds = *seconds;
    }
    return {};
}
