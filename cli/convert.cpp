// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convert.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/readlogs.h"
#include "crosscheck/claims.h"
#include "crosscheck/rules.h"
#include "edi/logwriters.h"
#include "platform/faults.h"
#include "platform/newfile.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::cli {

namespace {

// Rewrites logs of mixed formats as new files of one format, with the claims worked out afresh by
// the contest's rule. Each input is read into a list of logs; each log gets its claims and is then
// either written at once (EDI, one file per band) or gathered with the station's other logs from
// that input (ADIF and Cabrillo, one file per station). A log that fails is reported and the run
// goes on with the next. Two values carried through the whole run decide the exit status: whether
// anything was flagged and how many files were written.
constexpr const char* usage_text =
    "Usage: qrbtally convert --to edi|adif|cabrillo [--output DIR] [--rules FILE]\n"
    "                        [--rule rsgb|km|iaru] [--exchange full|locator]\n"
    "                        [--call CALL] [--locator LOCATOR] [--section SECTION]\n"
    "                        [--band MHZ] LOG...\n"
    "\n"
    "Writes each log again in one format, as a clean file: the manager's\n"
    "archive in one format, or an entrant's corrected log. A LOG is an EDI,\n"
    "ADIF or Cabrillo file (told apart by what it holds, not by its name), or\n"
    "- for standard input. The claims are computed by the contest's rule: each\n"
    "QSO's points, CQSOs, CQSOP, CToSc and CODXC (CLAIMED-SCORE in Cabrillo).\n"
    "\n"
    "  --to FORMAT       edi: one file per band, CALL-BAND.edi; adif: one file\n"
    "                    per station, CALL.adi; cabrillo: CALL.cbr\n"
    "  --output DIR      where the files are written (the current directory when\n"
    "                    not given); a file that is there already is never\n"
    "                    replaced\n"
    "  --rules FILE      the contest's rules (see qrbtally check --help): the\n"
    "                    distance rule, the scoring and the bands' multipliers\n"
    "  --rule RULE       iaru (the default), rsgb or km, over the rules file's\n"
    "  --exchange full   Cabrillo QSO lines with report, serial and locator after\n"
    "                    each call (the default); locator: the locator alone\n"
    "  --call, --locator, --section, --band\n"
    "                    the station's call, locator and section and the band,\n"
    "                    for a format that does not carry them; a file's own\n"
    "                    fields come first\n"
    "\n"
    "Messages go to standard error as FILE:LINE: what. Exit status: 0 every log\n"
    "written; 1 written, but lines were skipped or flagged or a log could not\n"
    "be written; 2 a usage error or nothing written.\n";

enum class Format { edi, adif, cabrillo };

struct ConvertOptions {
    // This default is never used for writing: parse refuses a run without --to unless help was
    // asked for.
    Format format = Format::edi;
    std::string output = ".";
    std::optional<std::string> rules_file;
    std::optional<scoring::Rule> rule;
    edi::CabrilloExchange exchange = edi::CabrilloExchange::report_serial_locator;
    // The values of --call, --locator, --section and --band, handed to the reading of each input
    // for logs that lack them.
    edi::StationDefaults defaults;
    std::vector<std::string> paths;
};

std::string parse(int argc, char** argv, ConvertOptions& options, bool& help) {
    static const std::vector<KnownOption> known = {
        {"--to", "edi, adif or cabrillo"}, {"--output", "a directory"}, {"--rules", "a file"},
        {"--rule", "rsgb, km or iaru"},    {"--exchange", "full or locator"}, {"--call", "a call"},
        {"--locator", "a locator"},         {"--section", "a section"},        {"--band", "a band in MHz"},
    };
    ParsedWords parsed;
    if (std::string problem = parse_words(argc, argv, known, parsed); !problem.empty()) return problem;
    help = parsed.help;
    const std::optional<std::string_view> to = parsed.value("--to");
    // The one option that must be given; --help is let through without it.
    if (!to && !help) return "give the format to write: --to edi, adif or cabrillo";
    if (to) {
        if (*to == "edi")
            options.format = Format::edi;
        else if (*to == "adif")
            options.format = Format::adif;
        else if (*to == "cabrillo")
            options.format = Format::cabrillo;
        else
            return "--to takes edi, adif or cabrillo, not '" + text::printable(*to) + "'";
    }
    if (const auto output = parsed.value("--output")) {
        // The path is made as directory, "/", name, so an empty directory would put the files into
        // the root: "" and "G4ABC-144.edi" would give "/G4ABC-144.edi".
        if (output->empty()) return "--output takes a directory";
        options.output = *output;
    }
    if (const auto rules = parsed.value("--rules")) options.rules_file = std::string(*rules);
    if (const auto rule = parsed.value("--rule")) {
        options.rule = scoring::rule_named(*rule);
        if (!options.rule) return "--rule takes rsgb, km or iaru, not '" + text::printable(*rule) + "'";
    }
    if (const auto exchange = parsed.value("--exchange")) {
        // "full" is accepted but sets nothing, as it is the default already; any other word is
        // refused.
        if (*exchange == "locator")
            options.exchange = edi::CabrilloExchange::locator;
        else if (*exchange != "full")
            return "--exchange takes full or locator, not '" + text::printable(*exchange) + "'";
    }
    if (std::string problem = station_defaults(parsed, options.defaults); !problem.empty()) return problem;
    for (const std::string_view word : parsed.words) options.paths.emplace_back(word);
    if (options.paths.empty() && !help) return "give the logs to convert";
    return {};
}

// A file name made of a call: letters, digits and '-' only, so that no
// call names a path ("/" in G4ABC/P becomes "_").
std::string name_of(const std::string& call) {
    // Each character gives exactly one in the name: "g4abc/p" becomes "G4ABC_P". A call of dots
    // and slashes such as "../x" becomes "___X" and so cannot leave the output directory.
    std::string name;
    for (const char c : call) name += text::is_letter_or_digit(c) || c == '-' ? text::upper(c) : '_';
    // The call comes from the log and may be of any length; the cut keeps the file name short
    // enough to create.
    return name.substr(0, 40);
}

}  // namespace

// Returns 2 when no file was written, 1 when some were but something was flagged, else 0. The
// stream "out" is used only for the help text; the logs go to files and the messages to "err".
int convert_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    ConvertOptions options;
    bool help = false;
    const std::string problem = parse(argc, argv, options, help);
    if (const std::optional<int> status = refused_or_helped(problem, help, "convert", usage_text, out, err))
        return *status;
    crosscheck::ContestRules rules;
    if (!contest_rules(options.rules_file, rules, in, err)) return 2;
    // Has to come before the first claim is worked out, since claim_rule takes the distance rule
    // from these rules.
    if (options.rule) rules.matching.rule = *options.rule;

    // Only ever goes from false to true: set by the reading, by a log without a call or known
    // band, and by a file that could not be made.
    bool flagged = false;
    int written = 0;
    std::map<std::string, int> names;  // made in this run, so two logs of one station get two files
    const auto write = [&](const std::string& source, const std::string& base, const char* extension,
                           const std::string& bytes) {
        // A new name starts at 0, so the first file counts 1 and gets no number; a second EDI log
        // of G4ABC on 144 becomes "G4ABC-144-2.edi". The number is used up even if the file is
        // then not written, so a later log does not take the name of one that was refused.
        const int n = ++names[base + extension];
        std::string path = options.output + "/" + base;
        if (n > 1) path.append("-").append(std::to_string(n));
        path.append(extension);
        try {
            // False means that the path exists already, which is reported without touching that
            // file; other failures arrive as a DiskFault. Either way the run goes on with the next
            // log.
            if (!platform::create_new_file(path, bytes)) {
                text::report_line(err, path, 0, "is there already; not replaced (the log of " + source + ")");
                flagged = true;
                return;
            }
        } catch (const platform::DiskFault&) {
            text::report_line(err, path, 0, std::string("cannot be written: ") + std::strerror(errno));
            flagged = true;
            return;
        }
        ++written;
    };
    for (const std::string& path : options.paths) {
        std::vector<edi::EdiLog> logs;
        // An input that cannot be read is left and the next one tried, so one bad file does not
        // stop the others.
        if (!read_named_logs(path, in, err, options.defaults, logs, flagged)) continue;
        // The station's logs of one input make one ADIF or Cabrillo file.
        std::map<std::string, std::vector<edi::EdiLog>> stations;
        // The map sorts by name; this list keeps the order in which the stations first appear in
        // the input, and the files are written in that order.
        std::vector<std::string> order;
        for (edi::EdiLog& log : logs) {
            // 0 means that the header's band is not one the program knows. Such a log is skipped,
            // since both the claims and the EDI file name need the band.
            const int band = edi::edi_band_mhz(log.header.value("PBand"));
            const std::string call = log.header.value("PCall");
            if (call.empty() || band == 0) {
                text::report_line(err, path, log.line,
                                  call.empty() ? "no station call: the log is not written"
                                               : "PBand=" + log.header.value("PBand") +
                                                     " names no band qrbtally knows: the log is not written");
                flagged = true;
                continue;
            }
            // Must come before the log is turned into text or moved away, so that the file carries
            // the new claims. The rule is asked for by band because scoring and multipliers may
            // differ between bands.
            crosscheck::set_claims(log, crosscheck::claim_figures(crosscheck::claim_rule(rules, band), log));
            const std::string station = name_of(call);
            if (options.format == Format::edi) {
                write(path, station + "-" + std::to_string(band), ".edi", edi::edi_text(log));
                continue;
            }
            // The test has to come before the next line, where stations[station] creates the
            // entry; the other way round no station would ever be added to the order.
            if (!stations.contains(station)) order.push_back(station);
            // The log is moved, not copied, so it must not be used after this.
            stations[station].push_back(std::move(log));
        }
        // Empty for EDI, whose logs were written in the loop above. Each name in the list has at
        // least one log in the map.
        for (const std::string& station : order) {
            if (options.format == Format::adif)
                write(path, station, ".adi", edi::adif_text(stations[station]));
            else
                write(path, station, ".cbr", edi::cabrillo_text(stations[station], options.exchange));
        }
    }
    // Takes precedence over the flag: a run in which each file was there already returns 2, not 1.
    if (written == 0) {
        std::fputs("qrbtally convert: nothing written\n", err);
        return 2;
    }
    return flagged ? 1 : 0;
}

int convert_command(int argc, char** argv) { return convert_command(argc, argv, stdin, stdout, stderr); }

}  // namespace qrb::cli
