// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/accept.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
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
#include "intake/store.h"
#include "text/ascii.h"
#include "text/printable.h"
#include "text/whole.h"
#include "crosscheck/contestlogs.h"

namespace qrb::cli {

namespace {

// Takes one contest log, judges it alone against the rules and answers with a reply, keeping the
// log in a store when asked. The options are parsed first, then the rules are loaded and the store
// opened; listing and withdrawing end there. Otherwise the whole input is held in memory, split
// into logs from that buffer and judged, and a log that is not refused is filed from the same
// bytes. The reply is printed after filing, because what the new log replaces can add a warning
// and change the exit status.
constexpr const char* usage_text =
    "Usage: qrbtally accept [--rules FILE] [--json] [--store FILE] [--call CALL]\n"
    "                       [--locator LOCATOR] [--section SECTION] [--band MHZ] LOG\n"
    "       qrbtally accept --store FILE --list | --withdraw N\n"
    "\n"
    "Checks one log (EDI, ADIF or Cabrillo, or - for standard input) against the\n"
    "contest's rules, without the other logs, and answers with every problem at\n"
    "once: the header (call, locator, section among the rules' categories, band\n"
    "among the rules' bands, dates against the period, the records against\n"
    "their count, a file cut short), each QSO (in the period, a call and a\n"
    "locator that can be real, a four-character locator where the rules say\n"
    "locators = \"six\", the station's own call, dupes the log does not mark,\n"
    "serials that do not start at 1 or do not rise), and the claim (QSO\n"
    "points, CQSOs, CQSOP, CToSc, CODXC against those of the contest's rule,\n"
    "naming the rule a wrong claim matches; a Cabrillo CLAIMED-SCORE of several\n"
    "bands against the sum of their scores). Each problem is FILE:LINE: what,\n"
    "the field quoted as the log writes it, and what to do about it. A line\n"
    "for each log names the logger that wrote it where the file says so (EDI\n"
    "SProg=, ADIF PROGRAMID and PROGRAMVERSION, Cabrillo CREATED-BY:).\n"
    "\n"
    "  --rules FILE  the contest's rules (see qrbtally check --help); without it\n"
    "                the IARU Region 1 VHF rules, every band and section taken\n"
    "  --json        the reply as a JSON object: verdict, status, logs, problems,\n"
    "                and the plain reply whole\n"
    "  --call, --locator, --section, --band\n"
    "                the station's fields, for a format that does not carry them\n"
    "  --store FILE  keep the log, if it is not refused, whole in FILE (an SQLite\n"
    "                database, made when not there) with the time the store\n"
    "                received it, its name, station, band, section and the reply.\n"
    "                Of a station's logs on a band the last received counts, even\n"
    "                a shorter one (the reply says so); the earlier are kept as\n"
    "                replaced. qrbtally check --store FILE checks those that count\n"
    "  --list        with --store: what has been received, a row each: its\n"
    "                number, call, band, section, QSOs, claimed score, when\n"
    "                received, counted, replaced or withdrawn, and its name\n"
    "  --withdraw N  with --store: submission N counts no more; the one before\n"
    "                it of the same station and band counts again\n"
    "\n"
    "The reply goes to standard output. Exit status: 0 accepted; 1 accepted with\n"
    "warnings; 2 refused (no log of a known format, no station call, no station\n"
    "locator, or a band the contest has not got) or a usage error. Every other\n"
    "problem is a warning: no log is lost to a reply.\n";

// With list or withdraw set, parse makes sure that store is set too, and path and defaults stay as
// they are here. In the other mode path holds the one log, "-" meaning the input stream.
struct AcceptOptions {
    std::optional<std::string> rules_file;
    std::optional<std::string> store;
    bool list = false;
    std::optional<long> withdraw;
    bool json = false;
    edi::StationDefaults defaults;
    std::string path;
};

// Returns the message for a usage error, or an empty string when the options can be used. A
// request for help comes back through help, not as a problem.
std::string parse(int argc, char** argv, AcceptOptions& options, bool& help) {
    static const std::vector<KnownOption> known = {
        {"--rules", "a file"},    {"--json", ""},          {"--call", "a call"},
        {"--locator", "a locator"}, {"--section", "a section"}, {"--band", "a band in MHz"},
        {"--store", "a file"},      {"--list", ""},              {"--withdraw", "a submission's number"},
    };
    ParsedWords parsed;
    if (std::string problem = parse_words(argc, argv, known, parsed); !problem.empty()) return problem;
    help = parsed.help;
    if (const auto rules = parsed.value("--rules")) options.rules_file = std::string(*rules);
    options.json = parsed.has("--json");
    if (const auto store = parsed.value("--store")) {
        // SQLite takes an empty file name for a temporary database that is gone once closed, so an
        // empty name is no place to keep logs.
        if (store->empty()) return "--store takes a file";
        options.store = std::string(*store);
    }
    options.list = parsed.has("--list");
    if (const auto withdraw = parsed.value("--withdraw")) {
        // The upper bound keeps the number within a 32-bit int, whose largest value is
        // 2,147,483,647.
        const std::optional<int> id = text::whole_number(*withdraw, 1, 2000000000);
        if (!id) return "--withdraw takes a submission's number, not '" + text::printable(*withdraw) + "'";
        options.withdraw = *id;
    }
    if ((options.list || options.withdraw) && !options.store) return "--list and --withdraw need --store FILE";
    // These two modes work on the store alone, so they return before the station's fields and the
    // log's path are looked at.
    if (options.list || options.withdraw) {
        if (!parsed.words.empty()) return "--list and --withdraw take no log";
        return {};
    }
    if (std::string problem = station_defaults(parsed, options.defaults); !problem.empty()) return problem;
    // Help is let through with any number of words: "--help" alone has none, and must reach the
    // usage text instead of this message.
    if (parsed.words.size() != 1 && !help) return "give one log: FILE, or - for standard input";
    if (!parsed.words.empty()) options.path = parsed.words[0];
    return {};
}

// The whole input, up to the largest log read; why it cannot be had, or "".
std::string read_whole(const std::string& path, std::FILE* in, std::string& bytes) {
    std::string why;
    std::FILE* file = path == "-" ? in : edi::open_input(path, why);
    if (!file) return why;
    // The cap is tested after a block is appended, so bytes can pass it by up to one block of
    // 65,536 before reading stops. An input of exactly the cap is taken.
    const std::uint64_t cap = edi::LineLimits{}.total_bytes;
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.append(block, got);
        if (bytes.size() > cap) {
            // Shifting by 20 divides by 1,048,576: a cap of 67,108,864 bytes would be told as 64
            // MiB.
            why = "more than " + std::to_string(cap >> 20) + " MiB, larger than any log";
            break;
        }
    }
    // errno is read before the file is closed, since fclose may overwrite it. The message for a
    // too large input, if set, stands.
    if (why.empty() && std::ferror(file)) why = std::string("cannot be read: ") + std::strerror(errno);
    // The caller's stream is left open; only a file opened here is closed.
    if (file != in) std::fclose(file);
    // The caller gets the input whole or not at all, so a part of a log can be neither judged nor
    // stored.
    if (!why.empty()) bytes.clear();
    return why;
}

// What has been received, as robots publish a "logs received" page.
int list_store(intake::Store& store, const std::string& path, std::FILE* out, std::FILE* err) {
    std::string why;
    // Failure shows in why, not in an empty list: a store that holds nothing still prints the
    // heading row.
    const std::vector<intake::Received> all = store.list(why);
    if (!why.empty()) {
        text::report_line(err, path, 0, why);
        return 2;
    }
    std::fputs("submission\tcall\tband\tsection\tqsos\tclaimed\treceived\tstate\tname\n", out);
    for (const intake::Received& r : all) {
        char when[32] = "";
        const std::time_t at = static_cast<std::time_t>(r.received);
        std::tm utc{};
        // The time is given in UTC, so 0 prints as 1970-01-01 00:00:00Z. If it cannot be
        // converted, the column stays empty and the row keeps its nine columns.
        if (gmtime_r(&at, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%SZ", &utc);
        const intake::Submission& s = r.submission;
        // The withdrawn mark is tested first and wins over counts; a row with neither is shown as
        // replaced.
        std::fprintf(out, "%ld\t%s\t%d\t%s\t%ld\t%s\t%s\t%s\t%s\n", r.id, text::printable(s.call).c_str(), s.band,
                     text::printable(s.section).c_str(), s.qsos, text::printable(s.claimed).c_str(), when,
                     r.withdrawn ? "withdrawn" : r.counts ? "counted" : "replaced", text::printable(s.name).c_str());
    }
    // A failed write gives 2, because 1 already means accepted with warnings.
    return end_output(out, err, "qrbtally accept") == 0 ? 0 : 2;
}

}  // namespace

int accept_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    AcceptOptions options;
    bool help = false;
    const std::string problem = parse(argc, argv, options, help);
    if (const std::optional<int> status = refused_or_helped(problem, help, "accept", usage_text, out, err))
        return *status;
    crosscheck::ContestRules rules;
    // The rules are loaded before the store is opened, so rules that cannot be used end the
    // command with the store untouched, even for --list and --withdraw.
    if (!contest_rules(options.rules_file, rules, in, err)) return 2;
    // Stays null without --store, which is how the code below knows that the reply is only to be
    // printed.
    std::unique_ptr<intake::Store> store;
    if (options.store) {
        std::string why;
        store = intake::Store::open(*options.store, why);
        if (!store) {
            text::report_line(err, *options.store, 0, why);
            return 2;
        }
        if (options.list) return list_store(*store, *options.store, out, err);
        if (options.withdraw) {
            if (!store->withdraw(*options.withdraw, why)) {
                text::report_line(err, *options.store, 0, why);
                return 2;
            }
            std::fprintf(out, "submission %ld withdrawn\n", *options.withdraw);
            return end_output(out, err, "qrbtally accept") == 0 ? 0 : 2;
        }
    }
    const std::string name = options.path == "-" ? "<stdin>" : options.path;
    std::string bytes;
    std::string not_read = read_whole(options.path, in, bytes);
    std::vector<edi::EdiLog> logs;
    edi::LogFormat format = edi::LogFormat::none;
    // An empty input skips the reader, as fmemopen may refuse a size of zero. It goes to the judge
    // with no logs and no format.
    if (not_read.empty() && !bytes.empty()) {
        // The stream reads straight from bytes, which must not change or grow until it is closed.
        // The same bytes are stored later, so what is kept is what was judged.
        std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
        edi::LineReader lines(file);
        const edi::FileLogs read = edi::read_file_logs(lines, [&](edi::EdiLog&& log) { logs.push_back(std::move(log)); },
                                                       {}, {}, options.defaults);
        std::fclose(file);
        format = read.format;
        not_read = edi::why_stopped(lines, read.ending);
        // Nothing of a file read short is taken: it may be another file.
        if (!not_read.empty()) {
            logs.clear();
            format = edi::LogFormat::none;
        }
    }
    // The judge is called even when the input could not be read, so that failure too is answered
    // by a reply on standard output, in JSON if asked.
    intake::Reply reply =
        intake::judge(rules, name, format, logs, not_read, intake::minute_of(static_cast<long long>(std::time(nullptr))));
    // Takes the reply as it stands at the call, since the one for the store is written only after
    // late warnings are added.
    const auto text_of = [&](const intake::Reply& r) { return options.json ? intake::reply_json(r) : intake::reply_text(r); };
    // A refused log goes no further than this, so it is never added to the store.
    if (!store || reply.verdict == intake::Verdict::refused) {
        std::fputs(text_of(reply).c_str(), out);
        if (end_output(out, err, "qrbtally accept") != 0) return 2;
        return intake::verdict_status(reply.verdict);
    }
    std::vector<intake::Submission> submissions;
    // Answer n belongs to log n, and the shorter list sets the end. Each log becomes a submission
    // of its own with the whole file's bytes: a file with logs of two bands gives two submissions
    // holding the same text.
    for (std::size_t n = 0; n < logs.size() && n < reply.logs.size(); ++n) {
        const intake::LogAnswer& answer = reply.logs[n];
        submissions.push_back({name, bytes, text::uppercase(answer.call), answer.band, answer.section, answer.qsos,
                               answer.claimed, "", reply.check_log});
    }
    std::string written;
    std::string why;
    // The store calls back with the QSO counts of the logs being replaced, in the order of the
    // submissions, and takes the final reply as the result. A log of 80 QSOs replacing one of 120
    // gets a warning; one of 120 or more does not.
    const auto ids = store->add(
        submissions,
        [&](const std::vector<long>& replaced) {
            // The last received counts even when it is shorter: say so.
            for (std::size_t n = 0; n < replaced.size() && n < reply.logs.size(); ++n)
                if (replaced[n] > reply.logs[n].qsos)
                    reply.problems.push_back({0,
                                              "this log of " + reply.logs[n].call + " on " +
                                                  crosscheck::band_text(reply.logs[n].band) +
                                                  " replaces the one received before, which held " +
                                                  std::to_string(replaced[n]) + " QSOs to its " +
                                                  std::to_string(reply.logs[n].qsos) +
                                                  "; send the whole log again if this one is cut short",
                                              false});
            // A warning added just above must also show in the verdict, or the reply would list a
            // problem and still exit with 0. This comes before the text is made, so the text
            // carries the new verdict.
            if (!reply.problems.empty() && reply.verdict == intake::Verdict::accepted)
                reply.verdict = intake::Verdict::warnings;
            // Kept outside the callback as well, so the reply printed is the one handed to the
            // store.
            written = text_of(reply);
            return written;
        },
        why);
    // On failure the reply is not printed, so the sender is not told of an acceptance that was not
    // kept.
    if (!ids) {
        text::report_line(err, *options.store, 0, why + "; nothing stored");
        return 2;
    }
    std::fputs(written.c_str(), out);
    // These are the numbers that --withdraw takes, one for each submission filed.
    for (const long id : *ids) std::fprintf(out, "stored as submission %ld\n", id);
    if (end_output(out, err, "qrbtally accept") != 0) return 2;
    // Read only now, as the callback may have raised the verdict from accepted to warnings, and
    // the status from 0 to 1.
    return intake::verdict_status(reply.verdict);
}

int accept_command(int argc, char** argv) { return accept_command(argc, argv, stdin, stdout, stderr); }

}  // namespace qrb::cli
