// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/accept.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/endoutput.h"
#include "cli/options.h"
#include "cli/readlogs.h"
#include "crosscheck/rules.h"
#include "edi/linereader.h"
#include "edi/logfile.h"
#include "intake/accept.h"

namespace qrb::cli {

namespace {

constexpr const char* usage_text =
    "Usage: qrbtally accept [--rules FILE] [--json] [--call CALL] [--locator LOCATOR]\n"
    "                       [--section SECTION] [--band MHZ] LOG\n"
    "\n"
    "Checks one log (EDI, ADIF or Cabrillo, or - for standard input) against the\n"
    "contest's rules, without the other logs, and answers with every problem at\n"
    "once: the header (call, locator, section among the rules' categories, band\n"
    "among the rules' bands, dates against the period, the records against\n"
    "their count, a file cut short), each QSO (in the period, a call and a\n"
    "locator that can be real, the station's own call, dupes the log does not\n"
    "mark, serials that do not start at 1 or do not rise), and the claim (QSO\n"
    "points, CQSOs, CQSOP, CToSc, CODXC against those of the contest's rule,\n"
    "naming the rule a wrong claim matches). Each problem is FILE:LINE: what,\n"
    "the field quoted as the log writes it, and what to do about it.\n"
    "\n"
    "  --rules FILE  the contest's rules (see qrbtally check --help); without it\n"
    "                the IARU Region 1 VHF rules, every band and section taken\n"
    "  --json        the reply as a JSON object: verdict, status, logs, problems,\n"
    "                and the plain reply whole\n"
    "  --call, --locator, --section, --band\n"
    "                the station's fields, for a format that does not carry them\n"
    "\n"
    "The reply goes to standard output. Exit status: 0 accepted; 1 accepted with\n"
    "warnings; 2 refused (no log of a known format, no station call, no station\n"
    "locator, or a band the contest has not got) or a usage error. Every other\n"
    "problem is a warning: no log is lost to a reply.\n";

struct AcceptOptions {
    std::optional<std::string> rules_file;
    bool json = false;
    edi::StationDefaults defaults;
    std::string path;
};

std::string parse(int argc, char** argv, AcceptOptions& options, bool& help) {
    static const std::vector<KnownOption> known = {
        {"--rules", "a file"},    {"--json", ""},          {"--call", "a call"},
        {"--locator", "a locator"}, {"--section", "a section"}, {"--band", "a band in MHz"},
    };
    ParsedWords parsed;
    if (std::string problem = parse_words(argc, argv, known, parsed); !problem.empty()) return problem;
    help = parsed.help;
    if (const auto rules = parsed.value("--rules")) options.rules_file = std::string(*rules);
    options.json = parsed.has("--json");
    if (std::string problem = station_defaults(parsed, options.defaults); !problem.empty()) return problem;
    if (parsed.words.size() != 1 && !help) return "give one log: FILE, or - for standard input";
    if (!parsed.words.empty()) options.path = parsed.words[0];
    return {};
}

}  // namespace

int accept_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    AcceptOptions options;
    bool help = false;
    const std::string problem = parse(argc, argv, options, help);
    if (const std::optional<int> status = refused_or_helped(problem, help, "accept", usage_text, out, err))
        return *status;
    crosscheck::ContestRules rules;
    if (options.rules_file) {
        std::string why;
        std::optional<crosscheck::ContestRules> read = crosscheck::read_rules(*options.rules_file, why);
        if (!read) {
            std::fprintf(err, "%s\n", why.c_str());
            return 2;
        }
        rules = std::move(*read);
    }
    const std::string name = options.path == "-" ? "<stdin>" : options.path;
    std::vector<edi::EdiLog> logs;
    edi::LogFormat format = edi::LogFormat::none;
    std::string not_read;
    std::string why;
    std::FILE* file = options.path == "-" ? in : edi::open_input(options.path, why);
    if (!file) {
        not_read = why;
    } else {
        edi::LineReader lines(file);
        const edi::FileLogs read = edi::read_file_logs(lines, [&](edi::EdiLog&& log) { logs.push_back(std::move(log)); },
                                                       {}, {}, options.defaults);
        if (file != in) std::fclose(file);
        format = read.format;
        not_read = edi::why_stopped(lines, read.ending);
        // Nothing of a file read short is taken: it may be another file.
        if (!not_read.empty()) {
            logs.clear();
            format = edi::LogFormat::none;
        }
    }
    const intake::Reply reply = intake::judge(rules, name, format, logs, not_read);
    const std::string text = options.json ? intake::reply_json(reply) : intake::reply_text(reply);
    std::fputs(text.c_str(), out);
    if (end_output(out, err, "qrbtally accept") != 0) return 2;
    return intake::verdict_status(reply.verdict);
}

int accept_command(int argc, char** argv) { return accept_command(argc, argv, stdin, stdout, stderr); }

}  // namespace qrb::cli
