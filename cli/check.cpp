// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/check.h"

#include <string>
#include <vector>

#include "cli/endoutput.h"
#include "cli/options.h"
#include "crosscheck/checkreport.h"
#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "report/publish.h"
#include "text/printable.h"
#include "text/whole.h"

namespace qrb::cli {

namespace {

constexpr const char* usage_text =
    "Usage: qrbtally check [--rule rsgb|km|iaru] [--window MINUTES]\n"
    "                      [--summary | --report DIR] LOG...\n"
    "\n"
    "Cross-checks the EDI logs of a whole contest against each other. Each LOG\n"
    "is an EDI (REG1TEST) file, a directory whose *.edi files are all read, or\n"
    "- for standard input; a file may hold several logs, one per band. Every\n"
    "QSO of every log gets one status:\n"
    "\n"
    "  confirmed      the other station's log holds it: our call, the same\n"
    "                 band, within the window; the rule's points\n"
    "  not-in-log     the other station sent a log without it; 0 points\n"
    "  busted-call    no log has the call logged, but the log of a call one\n"
    "                 character (or a /P, /M or /A) away holds it; 0 points,\n"
    "                 the note names that call\n"
    "  wrong-locator  confirmed, but the locator logged is not the other\n"
    "                 station's PWWLo; 0 points, the note gives it\n"
    "  unique         the other station sent no log; the rule's points\n"
    "  dupe           the call was logged before on the band; 0 points\n"
    "  error          the logger marked the record bad (call ERROR); 0 points\n"
    "\n"
    "  --rule RULE       iaru (the default): whole km between the centres of\n"
    "                    the locators, plus 1; rsgb: the screen's RSGB distance\n"
    "                    bands; km: one point per whole km as the screen scores\n"
    "  --window MINUTES  how far apart the two records of one QSO may be\n"
    "                    (0 to 1440, default 10)\n"
    "  --summary         one row per log instead: its counts of each status,\n"
    "                    claimed (CToSc) and checked score and best DX, ranked\n"
    "                    by checked score within each band\n"
    "  --report DIR      write nothing on standard output but the results site\n"
    "                    into DIR: index.html, results.csv, and for each log\n"
    "                    BAND/CALL.html (summary, the QSOs lost and why, map),\n"
    "                    BAND/CALL.svg and BAND/CALL.txt; files of the last run\n"
    "                    not written again are removed, nothing else is touched\n"
    "\n"
    "Output is tab-separated with a header row; columns of a QSO row: log,\n"
    "band, file, line, time, call, locator, km, status, points, claimed, note.\n"
    "Read it with column -t -s \"$(printf '\\t')\". Messages about the logs go\n"
    "to standard error as FILE:LINE: what.\n"
    "\n"
    "Exit status: 0 every log read cleanly; 1 checked, but lines were skipped\n"
    "or flagged, or logs left out (or the output could not be written); 2 a\n"
    "usage error or nothing to check.\n";

struct CheckOptions {
    crosscheck::CrossCheckSettings settings;
    bool summary = false;
    std::string report;  // the site's directory; "" for none
    std::vector<std::string> paths;
};

// "" when the words are usable, else what is wrong.
std::string parse(int argc, char** argv, CheckOptions& options, bool& help) {
    static const std::vector<KnownOption> known = {
        {"--rule", "rsgb, km or iaru"},
        {"--window", "a number of minutes from 0 to 1440"},
        {"--summary", ""},
        {"--report", "a directory"},
    };
    ParsedWords parsed;
    if (std::string problem = parse_words(argc, argv, known, parsed); !problem.empty()) return problem;
    help = parsed.help;
    if (const auto rule = parsed.value("--rule")) {
        const std::optional<scoring::Rule> named = scoring::rule_named(*rule);
        if (!named) return "--rule takes rsgb, km or iaru, not '" + text::printable(*rule) + "'";
        options.settings.rule = *named;
    }
    if (const auto window = parsed.value("--window")) {
        const std::optional<int> minutes = text::whole_number(*window, 0, 1440);
        if (!minutes)
            return "--window takes a number of minutes from 0 to 1440, not '" + text::printable(*window) + "'";
        options.settings.window = *minutes;
    }
    options.summary = parsed.has("--summary");
    if (const auto report = parsed.value("--report")) {
        if (report->empty()) return "--report takes a directory";
        if (options.summary) return "--summary and --report cannot be given together";
        options.report = *report;
    }
    for (const std::string_view word : parsed.words) options.paths.emplace_back(word);
    if (options.paths.empty() && !help) return "give the logs to check: files or directories of *.edi files";
    return {};
}

}  // namespace

int check_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    CheckOptions options;
    bool help = false;
    const std::string problem = parse(argc, argv, options, help);
    if (const std::optional<int> status = refused_or_helped(problem, help, "check", usage_text, out, err)) return *status;
    crosscheck::ContestReader reader(err, options.settings.rule);
    for (const std::string& path : options.paths) reader.read_path(path, in);
    std::vector<crosscheck::ContestLog>& logs = reader.logs();
    if (logs.empty()) {
        std::fputs("qrbtally check: nothing to check\n", err);
        return 2;
    }
    std::vector<crosscheck::StationLog> stations;
    stations.reserve(logs.size());
    for (crosscheck::ContestLog& log : logs) stations.push_back(std::move(log.station));
    const std::vector<std::vector<crosscheck::Verdict>> verdicts = crosscheck::cross_check(stations, options.settings);
    for (std::size_t l = 0; l < logs.size(); ++l) logs[l].station = std::move(stations[l]);

    if (!options.report.empty()) {
        report::ReportSettings wanted;
        wanted.rule = options.settings.rule;
        const report::Published site = report::publish(options.report, logs, verdicts, wanted, err);
        if (site == report::Published::nothing) return 2;
        return site == report::Published::whole && !reader.flagged() ? 0 : 1;
    }
    if (options.summary)
        crosscheck::write_check_summary(out, logs, verdicts);
    else
        crosscheck::write_check_rows(out, logs, verdicts);
    if (end_output(out, err, "qrbtally check") != 0) return 1;
    return reader.flagged() ? 1 : 0;
}

int check_command(int argc, char** argv) {
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return check_command(argc, argv, stdin, stdout, stderr);
}

}  // namespace qrb::cli
