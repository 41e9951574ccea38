// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programoptions.h"

#include <string_view>
#include <vector>

#include "cli/options.h"
#include "text/printable.h"
#include "text/whole.h"

namespace qrb::app {

namespace {

// The variable and the option share this wording; `from` names the one at fault.
std::string seconds_problem(std::string_view from) {
    return std::string(from) + " wants whole seconds from 1 to " + std::to_string(longest_printer_wait);
}

}  // namespace

std::string parse_program_options(int argc, char** argv, const char* env_printer, const char* env_timeout,
                                ProgramOptions& options) {
    // A variable that is set but empty counts as unset, so the built-in default stays.
    if (env_printer && *env_printer) options.printer = env_printer;
    if (env_timeout && *env_timeout) {
        const std::optional<int> seconds = text::whole_number(env_timeout, 1, longest_printer_wait);
        // The environment is checked before the words, so a bad value here is refused even when
        // --printer-timeout gives a good one.
        if (!seconds) return seconds_problem("QRBTALLY_PRINTER_TIMEOUT");
        options.printer_seconds = *seconds;
    }
    static const std::vector<cli::KnownOption> known = {
        {"--printer", "a file, a device or '|command'"},
        {"--printer-timeout", "whole seconds"},
        {"--version", ""},
        {"-V", ""},
    };
    cli::ParsedWords parsed;
    if (std::string problem = cli::parse_words(argc, argv, known, parsed); !problem.empty()) return problem;
    if (!parsed.words.empty()) return "unexpected word '" + text::printable(parsed.words.front()) + "'";
    options.help = parsed.help;
    options.version = parsed.has("--version") || parsed.has("-V");
    // Read after the environment, so the command line wins. An empty value is refused here, not
    // passed over as in the variable.
    if (const auto printer = parsed.value("--printer")) {
        if (printer->empty()) return "--printer needs a file, a device or '|command'";
        options.printer = std::string(*printer);
    }
    if (const auto timeout = parsed.value("--printer-timeout")) {
        // Both ends of the range are allowed: 1 and 3600 pass, 0 and 3601 do not.
        const std::optional<int> seconds = text::whole_number(*timeout, 1, longest_printer_wait);
        if (!seconds) return seconds_problem("--printer-timeout");
        options.printer_seconds = *seconds;
    }
    return {};
}

}  // namespace qrb::app
