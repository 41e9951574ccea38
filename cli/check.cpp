// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/check.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/endoutput.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/since.h"
#include "crosscheck/batches.h"
#include "cli/readlogs.h"
#include "crosscheck/checkreport.h"
#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "crosscheck/decisions.h"
#include "crosscheck/notes.h"
#include "crosscheck/tomlfile.h"
#include "crosscheck/rules.h"
#include "crosscheck/standing.h"
#include "intake/store.h"
#include "report/publish.h"
#include "report/standings.h"
#include "text/printable.h"
#include "text/whole.h"

namespace qrb::cli {

namespace {

// Turns the words of one command into a checked contest: the options are parsed, then the rules,
// the manager's decisions and an earlier run's rows are loaded, then the logs are read, judged and
// written out as rows, a summary or a results site. The matching itself is called from here, not
// done here; this code settles the order of the steps and the exit status. The rules are shared
// state: options and the store alter them before they are applied to the logs. The reader owns
// both the logs and the notes, so it has to live until the closing line is said.
constexpr const char* usage_text =
    "Usage: qrbtally check [--rules FILE] [--decisions FILE] [--rule rsgb|km|iaru]\n"
    "                      [--window MINUTES] [--jobs N] [--store FILE]\n"
    "                      [--results provisional|final]\n"
    "                      [--summary | --report DIR | --since FILE] LOG...\n"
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
    "  out-of-period  outside the contest period, or its category's; 0 points\n"
    "  outside-hours  outside the operating periods a time-limited entry\n"
    "                 (6 hours) counts; 0 points\n"
    "  unique         the other station sent no log; the rule's points\n"
    "  dupe           repeats a QSO with the station that counted; 0 points\n"
    "  error          the logger marked the record bad (call ERROR); 0 points\n"
    "\n"
    "Only the side that copied wrong loses the QSO; the note names the other\n"
    "station's record that decided it. A prefix or suffix (/P, PA/) makes no\n"
    "other station, unless the rules file's identity is distinct. Before any\n"
    "QSO is judged, each log is set against all its partners: serials swapped\n"
    "or numbered from elsewhere, a serial in the report field, or a clock off\n"
    "from some QSO on, found in most of its matched QSOs (three at least), is\n"
    "read as that log's own fault and its partners are confirmed; it is said\n"
    "once on standard error and in the log's --summary note.\n"
    "\n"
    "  --rules FILE      the contest's rules, a TOML file (- for standard\n"
    "                    input): its name, period, window, bands and\n"
    "                    multipliers, categories, check logs, disqualified\n"
    "                    calls, call identity, serial and report rules,\n"
    "                    quorum and scoring (see qrbtally(1)). Without\n"
    "                    it the IARU Region 1 VHF rules apply, the period being\n"
    "                    the TDate most logs give\n"
    "  --decisions FILE  the manager's decisions, a TOML file (- for standard\n"
    "                    input) of [[decision]] tables, each on a log (call,\n"
    "                    band) or one of its QSOs (line, or time and qso):\n"
    "                    reinstate, void, shift-time (minutes, from),\n"
    "                    swap-serials, check-log or disqualify, with the reason\n"
    "                    the entrant reads in the QSO's note and on the log's\n"
    "                    page; each decision applied is said on standard error\n"
    "                    as a note\n"
    "  --rule RULE       iaru (the default): whole km between the centres of\n"
    "                    the locators, plus 1; rsgb: the screen's RSGB distance\n"
    "                    bands; km: one point per whole km as the screen scores;\n"
    "                    given, it stands over the rules file's\n"
    "  --window MINUTES  how far apart the two records of one QSO may be\n"
    "                    (0 to 1440, default 10); given, it stands over the\n"
    "                    rules file's\n"
    "  --jobs N          work on N threads at most (1 to 256); by default on\n"
    "                    as many as the CPUs the run may use (taskset), and\n"
    "                    at least two. The output is the same for any N\n"
    "  --summary         one row per log instead: its counts of each status,\n"
    "                    points, multiplier, claimed (CToSc) and checked score\n"
    "                    and best DX, ranked by checked score within each band\n"
    "                    and category, check logs after them, unranked; then\n"
    "                    the sums of the bands, for categories that rank them\n"
    "  --report DIR      write nothing on standard output but the results site\n"
    "                    into DIR: index.html, results.csv, and for each log\n"
    "                    BAND/CALL.html (summary, the QSOs lost and why, map),\n"
    "                    BAND/CALL.svg and BAND/CALL.txt, entrant/CALL.html and\n"
    "                    .txt over a station's bands; files of the last run\n"
    "                    not written again are removed, nothing else is touched.\n"
    "                    A site carries its status and the time of the last run\n"
    "                    that changed it; over the site of an earlier run the\n"
    "                    pages keep what it published and list what changed:\n"
    "                    changes.html the entrants whose score or rank moved,\n"
    "                    each entrant's page its QSOs that moved, and why\n"
    "  --results STATUS  provisional or final: the site's status; given, it\n"
    "                    stands over the rules file's (default provisional)\n"
    "  --since FILE      only the QSO rows whose status or points differ from\n"
    "                    FILE, an earlier run's output, each with two more\n"
    "                    columns: was-status and was-points (empty for a row\n"
    "                    new since; a row gone since is printed as it was,\n"
    "                    its status gone). A QSO is known by its log, band,\n"
    "                    time and call as logged\n"
    "  --store FILE      also the logs that count in the submissions store of\n"
    "                    qrbtally accept --store: of each station and band the\n"
    "                    last received and not withdrawn\n"
    "\n"
    "Output is tab-separated with a header row; columns of a QSO row: log,\n"
    "band, file, line, time, call, locator, km, status, points, claimed, note.\n"
    "Read it with column -t -s \"$(printf '\\t')\". Messages about the logs go\n"
    "to standard error as FILE:LINE: what; on a terminal a run of more than a\n"
    "second shows there how far it has gone (logs read, checked, files of the\n"
    "site written), and every run that checks ends with one line: the logs\n"
    "and QSOs checked, the count of each status, the problems and notes said,\n"
    "and with --report where the site's index.html is.\n"
    "\n"
    "Exit status: 0 checked, with at most advisory notes (a band multiplier\n"
    "the logs' headers do not agree on, an older submission set aside, a log\n"
    "left out by the rules, a decision of the manager applied); 1 checked, but\n"
    "with problems in the logs: lines skipped or flagged, a record count that\n"
    "disagrees, a file cut short, a log left out for a fault (or the output\n"
    "could not be written); 2 a usage error, a bad rules or decisions file (or\n"
    "a decision naming no log or QSO of the run), more logs than any contest,\n"
    "or nothing to check.\n";

// The optional fields stay empty when their option is not given, so check_command can tell "not
// given" from a value. An empty window leaves the rules file's window alone, while --window 0 is a
// value like any other and sets it to 0.
struct CheckOptions {
    std::optional<std::string> rules_file;
    std::optional<std::string> decisions_file;
    std::optional<scoring::Rule> rule;
    std::optional<int> window;
    std::optional<int> jobs;
    bool summary = false;
    std::string report;  // the site's directory; "" for none
    std::optional<std::string> store;
    std::optional<std::string> since;  // an earlier run's rows
    std::optional<std::string> results;  // provisional or final
    // May be empty when --store is given, since the store then supplies the logs.
    std::vector<std::string> paths;
};

// "" when the words are usable, else what is wrong.
std::string parse(int argc, char** argv, CheckOptions& options, bool& help) {
    // The second string says what the option takes; it is empty for --summary, which stands alone
    // and is asked for with has() instead of value().
    static const std::vector<KnownOption> known = {
        {"--rules", "a rules file"},
        {"--decisions", "a decisions file"},
        {"--rule", "rsgb, km or iaru"},
        {"--window", "a number of minutes from 0 to 1440"},
        {"--jobs", "a number of threads from 1 to 256"},
        {"--summary", ""},
        {"--report", "a directory"},
        {"--store", "a file"},
        {"--since", "an earlier run's output"},
        {"--results", "provisional or final"},
    };
    ParsedWords parsed;
    if (std::string problem = parse_words(argc, argv, known, parsed); !problem.empty()) return problem;
    // Set before the values are looked at, so the caller knows of --help even when a later check
    // returns a problem.
    help = parsed.help;
    if (const auto rules = parsed.value("--rules")) options.rules_file = std::string(*rules);
    if (const auto decisions = parsed.value("--decisions")) options.decisions_file = std::string(*decisions);
    if (const auto rule = parsed.value("--rule")) {
        // An unknown word gives an empty optional, which is told apart from "not given" only here,
        // where the option is known to be present.
        options.rule = scoring::rule_named(*rule);
        if (!options.rule) return "--rule takes rsgb, km or iaru, not '" + text::printable(*rule) + "'";
    }
    if (const auto window = parsed.value("--window")) {
        // 1440 minutes are one whole day. "1440" is kept as a number; "1441" gives an empty
        // optional and so the message below.
        options.window = text::whole_number(*window, 0, 1440);
        if (!options.window)
            return "--window takes a number of minutes from 0 to 1440, not '" + text::printable(*window) + "'";
    }
    if (const auto jobs = parsed.value("--jobs")) {
        // The range starts at 1, which leaves 0 free: check_command passes 0 to set_jobs when no
        // number was given.
        options.jobs = text::whole_number(*jobs, 1, 256);
        if (!options.jobs) return "--jobs takes a number of threads from 1 to 256, not '" + text::printable(*jobs) + "'";
    }
    // Taken before --report and --since because their checks look at it. In the same way --report
    // has to be taken before --since and --results, which test whether options.report is empty.
    options.summary = parsed.has("--summary");
    if (const auto report = parsed.value("--report")) {
        // An empty string in options.report means "no site", so an empty directory name has to be
        // refused here; let through, it would quietly turn a report run into one that prints rows.
        if (report->empty()) return "--report takes a directory";
        if (options.summary) return "--summary and --report cannot be given together";
        options.report = *report;
    }
    if (const auto since = parsed.value("--since")) {
        if (options.summary || !options.report.empty())
            return "--since compares QSO rows: it goes with neither --summary nor --report";
        options.since = std::string(*since);
    }
    if (const auto results = parsed.value("--results")) {
        if (*results != "provisional" && *results != "final")
            return "--results takes provisional or final, not '" + text::printable(*results) + "'";
        // Only report::publish is given this status, so without --report it would have no effect;
        // it is refused rather than ignored.
        if (options.report.empty()) return "--results is the status of a results site: it goes with --report";
        options.results = std::string(*results);
    }
    if (const auto store = parsed.value("--store")) options.store = std::string(*store);
    for (const std::string_view word : parsed.words) options.paths.emplace_back(word);
    // A store alone is enough to have something to check, and --help needs no logs at all.
    if (options.paths.empty() && !options.store && !help) return "give the logs to check: files or directories of logs";
    // Standard input is read once: by the rules file, the decisions file or a log.
    const bool log_in = std::find(options.paths.begin(), options.paths.end(), "-") != options.paths.end();
    // An optional that holds nothing never equals "-", so these tests need no check of their own
    // for an option that was not given. The three together cover each pair of the rules file, the
    // decisions file and a log.
    if (options.rules_file == "-" && options.decisions_file == "-")
        return "standard input cannot be both the rules file and the decisions file";
    if (options.rules_file == "-" && log_in) return "standard input cannot be both the rules file and a log";
    if (options.decisions_file == "-" && log_in) return "standard input cannot be both the decisions file and a log";
    return {};
}

// Without a rules file's period the contest ran on the days of the TDate=
// most logs give, whole UTC days: said once, since a contest's own hours
// are often fewer (14:00 to 14:00 is two days so).
void period_from_tdates(const std::vector<crosscheck::ContestLog>& logs, crosscheck::CrossCheckSettings& settings,
                        crosscheck::Notes& notes) {
    // These are views into the logs' own strings, not copies; they hold because the logs are not
    // changed while this function runs.
    std::vector<std::string_view> tdates;
    tdates.reserve(logs.size());
    for (const crosscheck::ContestLog& log : logs) tdates.emplace_back(log.station.tdate);
    const std::optional<crosscheck::DatedPeriod> dated = crosscheck::dated_period(tdates);
    // With no date to go by, settings.period stays unset and nothing is said.
    if (!dated) return;
    // Written into the caller's settings, which are part of its rules, so the judging and the site
    // both see this period.
    settings.period = dated->period;
    // An advisory note, not a problem: taking the period from the logs does not by itself change
    // the exit status. The 0 stands where a line number would, as the note belongs to no line of a
    // log.
    notes.advise("qrbtally check", 0,
                 "the contest period is taken from the logs' TDate=: " + report::period_text(dated->period) +
                     ", whole UTC days, as " + std::to_string(dated->agreeing) + " of the " +
                     std::to_string(logs.size()) + " logs give it; a rules file's [period] gives the contest's own hours");
}

// The run's last line: what was checked, the counts of the statuses that
// occur, the problems and notes said, and the site's index.
void say_done(std::FILE* err, const crosscheck::CheckedCounts& counts, const crosscheck::Notes& notes,
              const std::string& index) {
    // One log with two QSOs, both confirmed, and one note said reads "qrbtally check: 1 log, 2
    // QSOs checked: 2 confirmed; 0 problems and 1 note said".
    std::string line = "qrbtally check: " + grouped(counts.logs) + (counts.logs == 1 ? " log, " : " logs, ") +
                       grouped(counts.qsos) + (counts.qsos == 1 ? " QSO" : " QSOs") + " checked";
    // The first status printed follows a colon and the later ones a comma. If no status occurs,
    // neither is written and the line goes straight on to the semicolon.
    const char* between = ": ";
    // The status number is both the index into the counts and the value cast to QsoStatus, so the
    // enum has to run from 0 to status_count - 1 without gaps for names and counts to match.
    for (int status = 0; status < crosscheck::status_count; ++status) {
        if (counts.statuses[status] == 0) continue;
        line += between + grouped(counts.statuses[status]) + " " +
                crosscheck::status_name(static_cast<crosscheck::QsoStatus>(status));
        between = ", ";
    }
    const auto counted = [](long n, const char* one, const char* many) {
        return grouped(n) + " " + (n == 1 ? one : many);
    };
    line += "; " + counted(notes.problems(), "problem", "problems") + " and " +
            counted(notes.advisories(), "note", "notes") + " said";
    // Empty for runs that print rows or a summary; only the report run passes a path.
    if (!index.empty()) line += "; the results site: " + index;
    // The whole line goes through printable because the index path is made from a word of the
    // command line. It is then passed as an argument to "%s", so a percent sign in that path is
    // not read as a format.
    std::fprintf(err, "%s\n", text::printable(line).c_str());
}

// The logs that count in a submissions store, each read from its
// submission's bytes, only its own band.
// Those received after the check-log deadline are check logs.
bool read_store(const std::string& path, crosscheck::ContestReader& reader, crosscheck::ContestRules& rules,
                std::FILE* err) {
    // Shared by open and list: whichever fails leaves its reason here, and the test below answers
    // for both. The list is not asked for when the store did not open.
    std::string why;
    const std::unique_ptr<intake::Store> store = intake::Store::open(path, why);
    std::vector<intake::Received> all;
    if (store) all = store->list(why);
    if (!why.empty()) {
        text::report_line(err, path, 0, why);
        return false;
    }
    // Not a const reference, because fmemopen takes a pointer to writable memory even when the
    // mode is "rb".
    for (intake::Received& r : all) {
        // Empty submissions are passed over as well, since fmemopen may refuse a buffer of size 0.
        if (!r.counts || r.submission.bytes.empty()) continue;
        // This changes the caller's rules, so the store has to be read before apply_rules is
        // called; a call added later would not be seen there.
        if (r.submission.check_log) rules.check_calls.push_back(crosscheck::rule_text(r.submission.call));
        // The stream reads straight from the submission's bytes, without a copy. They belong to
        // the list "all", which outlives the stream closed at the end of this round.
        std::FILE* bytes = fmemopen(r.submission.bytes.data(), r.submission.bytes.size(), "rb");
        if (!bytes) continue;
        // Set anew for each submission, before its bytes are read, because the band differs from
        // one to the next.
        reader.set_only_band(r.submission.band);
        // The name carries the submission's number, so a message can be traced to one submission
        // even when several have the same file name.
        reader.read_stream(r.submission.name + " (submission " + std::to_string(r.id) + ")", bytes);
        std::fclose(bytes);
    }
    // The reader belongs to the caller and outlives this function, so the last submission's band
    // must not stay set for whatever it reads next.
    reader.set_only_band(0);
    return true;
}

}  // namespace

// Returns 2 when the run cannot go on (bad words, a rules, decisions, earlier-rows or store file
// that cannot be used, no logs) or the site was not written at all, 1 when there were problems or
// the output fell short, else 0. The files named by --rules, --decisions and --since are loaded
// before the first log, so a mistake in one of them shows up at once and not after a long read.
int check_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    CheckOptions options;
    bool help = false;
    const std::string problem = parse(argc, argv, options, help);
    // A status comes back both for a refused word and for --help; an empty result means the run
    // goes on.
    if (const std::optional<int> status = refused_or_helped(problem, help, "check", usage_text, out, err)) return *status;
    // The rules come first: a bad rules file stops the run before any log is read.
    crosscheck::ContestRules rules;
    if (!contest_rules(options.rules_file, rules, in, err)) return 2;
    // 0 stands for "no number given". It is set here so that it is in force before the reading and
    // judging start.
    crosscheck::set_jobs(options.jobs ? static_cast<std::size_t>(*options.jobs) : 0);
    std::vector<crosscheck::Decision> decisions;
    if (options.decisions_file) {
        std::string why;
        // Read now, but matched to logs only further down: a malformed file stops the run here, a
        // decision naming an unknown log or QSO stops it once the logs are known.
        std::optional<std::vector<crosscheck::Decision>> read =
            crosscheck::read_decisions(*options.decisions_file, why, in);
        if (!read) {
            std::fprintf(err, "%s\n", why.c_str());
            return 2;
        }
        decisions = std::move(*read);
    }
    std::optional<EarlierRows> earlier;
    if (options.since) {
        std::string why;
        // The earlier run's rows are read in full before this run writes its first row.
        earlier = EarlierRows::read(*options.since, why);
        if (!earlier) {
            std::fprintf(err, "%s\n", why.c_str());
            return 2;
        }
    }
    // A reference into the rules, not a copy. The two overrides below therefore also reach
    // apply_rules, write_checked and publish, which are given the rules as a whole.
    crosscheck::CrossCheckSettings& settings = rules.matching;
    if (options.rule) settings.rule = *options.rule;
    if (options.window) settings.window = *options.window;

    // Declared before the reader, and so destroyed after it: the reader and its notes keep
    // callbacks that refer to this object.
    Progress progress = Progress::on_terminal(err);
    // The reader takes the distance rule when it is made, so --rule has to be in the settings by
    // now.
    crosscheck::ContestReader reader(err, settings.rule);
    crosscheck::Notes& notes = reader.notes();
    // Progress and messages share one stream. The unfinished progress line is wiped before each
    // note, or the note would be written onto the end of it.
    notes.before_saying([&] { progress.wipe(); });
    // Like the rule above, the identity has to be set before the first log is read.
    reader.set_identity(settings.identity);
    reader.on_progress([&](std::size_t read, std::size_t inputs) { progress.update(read, inputs, "logs read"); });
    reader.read_paths(options.paths, in);
    // The store's logs go into the same reader as those of the command line, so both sets are
    // checked against each other as one contest.
    if (options.store && !read_store(*options.store, reader, rules, err)) return 2;
    progress.wipe();
    // Tested after all input, files and store alike. A refusal ends the whole run; it does not
    // leave out a single log.
    if (!reader.refused().empty()) {
        std::fprintf(err, "%s\n", reader.refused().c_str());
        return 2;
    }
    // The reader's own list, changed in place by the rules and then by the decisions.
    std::vector<crosscheck::ContestLog>& logs = reader.logs();
    // Filled by the rules and again by the decisions; only the results site is given it.
    std::vector<crosscheck::LeftOut> left_out;
    crosscheck::apply_rules(rules, logs, notes, &left_out);
    // Every decision must name a log and QSO of this run before any row is
    // written; they are then applied, each said as an advisory note.
    std::optional<crosscheck::Adjudication> decided;
    // Tests for the option, not for the number of decisions: a decisions file without any gives an
    // engaged but empty Adjudication, which is why the hook below also asks empty().
    if (options.decisions_file) {
        std::string why;
        // Looked up in the logs as apply_rules has left them. The list of decisions is moved from
        // and must not be used after this.
        decided = crosscheck::Adjudication::find(crosscheck::manager_file_name(*options.decisions_file),
                                                 std::move(decisions), logs, settings.identity, why);
        if (!decided) {
            std::fprintf(err, "%s\n", why.c_str());
            return 2;
        }
        decided->apply_to_logs(logs, notes, &left_out);
    }
    // Asked only now, because the rules and the decisions may have left out logs that were read.
    if (logs.empty()) {
        std::fputs("qrbtally check: nothing to check\n", err);
        return 2;
    }
    // The rules file's period wins. Coming after the rules and decisions, the count of TDates
    // covers only the logs still being checked.
    if (!settings.period) period_from_tdates(logs, settings, notes);
    const auto judged = [&](std::size_t done) { progress.update(done, logs.size(), "logs checked"); };
    const int status = notes.problems() > 0 ? 1 : 0;
    // Hooks left unset change nothing. Both ways of checking below get the same settle hook, so a
    // decision counts alike in the rows, the summary and the site. The hooks refer to local
    // variables and are good only within this call.
    crosscheck::CheckHooks hooks;
    if (decided && !decided->empty())
        hooks.settle = [&](std::size_t l, const crosscheck::StationLog& station,
                           std::vector<crosscheck::Verdict>& verdicts) {
            decided->settle(l, station, settings.rule, verdicts);
        };
    // The site needs the verdicts of every log at once, so this branch keeps them all in memory,
    // whereas the other branch hands them to write_checked to judge and print in one go.
    if (!options.report.empty()) {
        std::vector<std::vector<crosscheck::Verdict>> verdicts =
            crosscheck::cross_check_logs(logs, settings, &notes, judged, hooks);
        // Comes before the counting and the publishing, so that the closing line and the site rest
        // on the same verdicts.
        crosscheck::score_by_rules(rules, logs, verdicts);
        crosscheck::CheckedCounts counts;
        for (const std::vector<crosscheck::Verdict>& of_log : verdicts) counts.add(of_log);
        // The minute of this run, since 2000-01-01 00:00 UTC (946684800 in Unix time).
        const long now = static_cast<long>((std::time(nullptr) - 946684800) / 60);
        // --results stands over the rules file's status. The list of logs left out is given away
        // here, as nothing later reads it.
        const report::Published site = report::publish(
            options.report, rules, logs, verdicts, err, {options.results.value_or(rules.results), now, std::move(left_out)},
            [&](std::size_t written, std::size_t files) { progress.update(written, files, "files of the site written"); });
        progress.wipe();
        // Neither branch reads the logs again after this point; the closing line uses only the
        // counts taken before.
        crosscheck::free_records(logs);
        // No site at all is status 2 and no closing line. A site written in part still gets the
        // closing line but returns 1, whatever the logs were like; only a whole site returns the
        // status worked out above.
        if (site == report::Published::nothing) return 2;
        say_done(err, counts, notes, (std::filesystem::path(options.report) / "index.html").string());
        return site == report::Published::whole ? status : 1;
    }
    if (earlier) {
        std::fprintf(out, "%s\n", since_columns().c_str());
        // Receives the rows of one log as text and passes on only those that differ from the
        // earlier run, so the header with the two extra columns has to be written first, just
        // above.
        hooks.rows = [&](std::size_t /*log*/, const std::string& rows) {
            const std::string changed = earlier->changed(rows);
            std::fwrite(changed.data(), 1, changed.size(), out);
        };
    }
    const crosscheck::CheckedCounts counts =
        crosscheck::write_checked(out, rules, logs, options.summary, &notes, judged, hooks);
    crosscheck::free_records(logs);
    progress.wipe();
    if (earlier) {
        // Has to wait until write_checked has passed all rows through changed(): only then is it
        // known which earlier rows did not come up again.
        const std::string gone = earlier->gone();
        std::fwrite(gone.data(), 1, gone.size(), out);
    }
    // Comes before the closing line, so that a run whose output could not be written does not end
    // by saying that it checked everything.
    if (end_output(out, err, "qrbtally check") != 0) return 1;
    say_done(err, counts, notes, "");
    return status;
}

int check_command(int argc, char** argv) {
    // Static because stdout goes on using the buffer after this function returns, up to the flush
    // at exit. setvbuf has to come before the first output on the stream; with full buffering the
    // many short rows go out in blocks of 65536 bytes.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return check_command(argc, argv, stdin, stdout, stderr);
}

}  // namespace qrb::cli
