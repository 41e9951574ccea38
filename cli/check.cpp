// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/check.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/endoutput.h"
#include "cli/options.h"
#include "cli/readlogs.h"
#include "crosscheck/checkreport.h"
#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "crosscheck/rules.h"
#include "crosscheck/standing.h"
#include "intake/store.h"
#include "report/publish.h"
#include "text/printable.h"
#include "text/whole.h"

namespace qrb::cli {

namespace {

constexpr const char* usage_text =
    "Usage: qrbtally check [--rules FILE] [--rule rsgb|km|iaru] [--window MINUTES]\n"
    "                      [--summary | --report DIR] [--store FILE] LOG...\n"
    "\n"
    "Cross-checks the logs of a whole contest against each other. Each LOG is a\n"
    "log file (EDI, ADIF or Cabrillo, told apart by what it holds), a directory\n"
    "whose regular files are all read (each that holds no log named as skipped),\n"
    "or - for standard input; a file may hold several logs, one per band. Every\n"
    "QSO of every log gets one status:\n"
    "\n"
    "  confirmed      the other station's log holds it: our call, the same\n"
    "                 band, within the window; the rule's points\n"
    "  not-in-log     the other station sent a log without it; 0 points\n"
    "  busted-call    the call logged is one or two characters from a\n"
    "                 station whose log holds the QSO; 0 points\n"
    "  wrong-locator  the locator logged is not the other station's PWWLo\n"
    "  wrong-serial   the serial logged is not the one sent; 0 points\n"
    "  wrong-report   the report logged is not the one sent, where the\n"
    "                 contest's rules say so; 0 points\n"
    "  time-mismatch  both logs hold it, but further apart than the window;\n"
    "                 0 points on both sides\n"
    "  out-of-period  outside the contest period; 0 points\n"
    "  unique         the other station sent no log; the rule's points\n"
    "  dupe           repeats a QSO with the station that counted; 0 points\n"
    "  error          the logger marked the record bad (call ERROR); 0 points\n"
    "\n"
    "Only the side that copied wrong loses the QSO; the note names the other\n"
    "station's record that decided it. A prefix or suffix (/P, PA/) makes no\n"
    "other station, unless the rules file's identity is distinct.\n"
    "\n"
    "  --rules FILE      the contest's rules, a TOML file: its name, period,\n"
    "                    window, bands and multipliers, categories, check logs,\n"
    "                    disqualified calls, call identity, serial and report\n"
    "                    rules, quorum and scoring (see qrbtally(1)). Without\n"
    "                    it the IARU Region 1 VHF rules apply, the period being\n"
    "                    the TDate most logs give\n"
    "  --rule RULE       iaru (the default): whole km between the centres of\n"
    "                    the locators, plus 1; rsgb: the screen's RSGB distance\n"
    "                    bands; km: one point per whole km as the screen scores;\n"
    "                    given, it stands over the rules file's\n"
    "  --window MINUTES  how far apart the two records of one QSO may be\n"
    "                    (0 to 1440, default 10); given, it stands over the\n"
    "                    rules file's\n"
    "  --summary         one row per log instead: its counts of each status,\n"
    "                    points, multiplier, claimed (CToSc) and checked score\n"
    "                    and best DX, ranked by checked score within each band\n"
    "                    and category, check logs after them, unranked\n"
    "  --report DIR      write nothing on standard output but the results site\n"
    "                    into DIR: index.html, results.csv, and for each log\n"
    "                    BAND/CALL.html (summary, the QSOs lost and why, map),\n"
    "                    BAND/CALL.svg and BAND/CALL.txt; files of the last run\n"
    "                    not written again are removed, nothing else is touched\n"
    "  --store FILE      also the logs that count in the submissions store of\n"
    "                    qrbtally accept --store: of each station and band the\n"
    "                    last received and not withdrawn\n"
    "\n"
    "Output is tab-separated with a header row; columns of a QSO row: log,\n"
    "band, file, line, time, call, locator, km, status, points, claimed, note.\n"
    "Read it with column -t -s \"$(printf '\\t')\". Messages about the logs go\n"
    "to standard error as FILE:LINE: what.\n"
    "\n"
    "Exit status: 0 every log read cleanly; 1 checked, but lines were skipped\n"
    "or flagged, or logs left out (or the output could not be written); 2 a\n"
    "usage error, a bad rules file, more logs than any contest, or nothing to\n"
    "check.\n";

struct CheckOptions {
    std::optional<std::string> rules_file;
    std::optional<scoring::Rule> rule;
    std::optional<int> window;
    bool summary = false;
    std::string report;  // the site's directory; "" for none
    std::optional<std::string> store;
    std::vector<std::string> paths;
};

// "" when the words are usable, else what is wrong.
std::string parse(int argc, char** argv, CheckOptions& options, bool& help) {
    static const std::vector<KnownOption> known = {
        {"--rules", "a rules file"},
        {"--rule", "rsgb, km or iaru"},
        {"--window", "a number of minutes from 0 to 1440"},
        {"--summary", ""},
        {"--report", "a directory"},
        {"--store", "a file"},
    };
    ParsedWords parsed;
    if (std::string problem = parse_words(argc, argv, known, parsed); !problem.empty()) return problem;
    help = parsed.help;
    if (const auto rules = parsed.value("--rules")) options.rules_file = std::string(*rules);
    if (const auto rule = parsed.value("--rule")) {
        options.rule = scoring::rule_named(*rule);
        if (!options.rule) return "--rule takes rsgb, km or iaru, not '" + text::printable(*rule) + "'";
    }
    if (const auto window = parsed.value("--window")) {
        options.window = text::whole_number(*window, 0, 1440);
        if (!options.window)
            return "--window takes a number of minutes from 0 to 1440, not '" + text::printable(*window) + "'";
    }
    options.summary = parsed.has("--summary");
    if (const auto report = parsed.value("--report")) {
        if (report->empty()) return "--report takes a directory";
        if (options.summary) return "--summary and --report cannot be given together";
        options.report = *report;
    }
    if (const auto store = parsed.value("--store")) options.store = std::string(*store);
    for (const std::string_view word : parsed.words) options.paths.emplace_back(word);
    if (options.paths.empty() && !options.store && !help) return "give the logs to check: files or directories of logs";
    return {};
}

// The logs that count in a submissions store, each read from its
// submission's bytes, only its own band.
// Those received after the check-log deadline are check logs.
bool read_store(const std::string& path, crosscheck::ContestReader& reader, crosscheck::ContestRules& rules,
                std::FILE* err) {
    std::string why;
    const std::unique_ptr<intake::Store> store = intake::Store::open(path, why);
    std::vector<intake::Received> all;
    if (store) all = store->list(why);
    if (!why.empty()) {
        text::report_line(err, path, 0, why);
        return false;
    }
    for (intake::Received& r : all) {
        if (!r.counts || r.submission.bytes.empty()) continue;
        if (r.submission.check_log) rules.check_calls.push_back(crosscheck::rule_text(r.submission.call));
        std::FILE* bytes = fmemopen(r.submission.bytes.data(), r.submission.bytes.size(), "rb");
        if (!bytes) continue;
        reader.set_only_band(r.submission.band);
        reader.read_stream(r.submission.name + " (submission " + std::to_string(r.id) + ")", bytes);
        std::fclose(bytes);
    }
    reader.set_only_band(0);
    return true;
}

}  // namespace

int check_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    CheckOptions options;
    bool help = false;
    const std::string problem = parse(argc, argv, options, help);
    if (const std::optional<int> status = refused_or_helped(problem, help, "check", usage_text, out, err)) return *status;
    // The rules come first: a bad rules file stops the run before any log is read.
    crosscheck::ContestRules rules;
    if (!contest_rules(options.rules_file, rules, err)) return 2;
    crosscheck::CrossCheckSettings& settings = rules.matching;
    if (options.rule) settings.rule = *options.rule;
    if (options.window) settings.window = *options.window;

    crosscheck::ContestReader reader(err, settings.rule);
    reader.set_identity(settings.identity);
    for (const std::string& path : options.paths) reader.read_path(path, in);
    if (options.store && !read_store(*options.store, reader, rules, err)) return 2;
    if (!reader.refused().empty()) {
        std::fprintf(err, "%s\n", reader.refused().c_str());
        return 2;
    }
    std::vector<crosscheck::ContestLog>& logs = reader.logs();
    const bool ruled = crosscheck::apply_rules(rules, logs, err);
    if (logs.empty()) {
        std::fputs("qrbtally check: nothing to check\n", err);
        return 2;
    }
    if (!options.report.empty()) {
        std::vector<std::vector<crosscheck::Verdict>> verdicts = crosscheck::cross_check_logs(logs, settings);
        crosscheck::add_square_bonus(rules, logs, verdicts);
        const report::Published site = report::publish(options.report, rules, logs, verdicts, err);
        if (site == report::Published::nothing) return 2;
        return site == report::Published::whole && !reader.flagged() && !ruled ? 0 : 1;
    }
    crosscheck::write_checked(out, rules, logs, options.summary);
    if (end_output(out, err, "qrbtally check") != 0) return 1;
    return reader.flagged() || ruled ? 1 : 0;
}

int check_command(int argc, char** argv) {
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return check_command(argc, argv, stdin, stdout, stderr);
}

}  // namespace qrb::cli
