// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a log for "qrbtally score -", the first three bytes choosing
// the options: --check, --summary, every rule, --per-km, --home, --band,
// --per-page, --multiplier and --calls, good values and refused ones, in
// both forms.
// The command ends with a defined status, writes nothing when it ends with
// 2 and no message when it ends with 0, its messages and the check's rows
// are printable, the printed log holds no control byte but its line ends
// and form feeds, and on a terminal not even a byte of the log that is not
// printable ASCII, the rest of it the same; a log the printed log took
// whole totals as the check totals it under the same rule.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/score.h"
#include "edi/callidentity.h"
#include "fuzz/fuzzcheck.h"
#include "scoring/scorerule.h"
#include "tests/support/commandrun.h"
#include "text/printable.h"

namespace {

using qrb::fuzz::check;
using qrb::fuzz::printable_lines;

// The options the bytes choose, as words and as the settings they mean
// (nothing where they are refused).
struct Chosen {
    std::vector<std::string> words;
    bool check = false;
    bool summary = false;
    bool bad_home = false;
    std::optional<qrb::cli::ScoreSettings> settings;
};

Chosen choose(const std::uint8_t* option) {
    static const char* const homes[] = {nullptr, "IO91WM", "io91wm", "JO01AA", "KN05AA", "IO9", "NIL", "IO91W\x9B"};
    static const int bands[] = {0, 50, 70, 144, 432, 1296, 10368, 145};
    static const int perpages[] = {0, 25, 40, 26};
    Chosen chosen;
    qrb::cli::ScoreSettings settings;
    bool usable = true;
    const bool joined = option[0] & 32;  // --opt=value, else --opt value
    const auto give = [&](const char* name, const std::string& value) {
        if (joined) {
            chosen.words.push_back(std::string(name) + "=" + value);
        } else {
            chosen.words.emplace_back(name);
            chosen.words.push_back(value);
        }
    };
    chosen.check = settings.check = option[0] & 1;
    chosen.summary = settings.summary_only = option[0] & 2;
    if (chosen.check) chosen.words.emplace_back("--check");
    if (chosen.summary) chosen.words.emplace_back("--summary");
    usable = !chosen.summary || chosen.check;
    if (const int rule = (option[0] >> 2) & 3; rule != 0) {
        const qrb::scoring::Rule rules[] = {qrb::scoring::Rule::rsgb, qrb::scoring::Rule::km,
                                            qrb::scoring::Rule::iaru};
        settings.rule = rules[rule - 1];
        give("--rule", qrb::scoring::rule_name(*settings.rule));
    }
    if (option[0] & 16) {
        chosen.words.emplace_back("--per-km");
        usable = usable && (!settings.rule || settings.rule == qrb::scoring::Rule::km);
        settings.rule = qrb::scoring::Rule::km;
    }
    if (option[0] & 64) chosen.words.emplace_back("-");
    if (option[0] & 128) {
        give("--calls", "distinct");
        settings.identity = qrb::edi::CallIdentity::distinct;
        usable = usable && chosen.check;
    }
    if (const char* home = homes[option[1] & 7]) {
        give("--home", home);
        settings.home = home;
        chosen.bad_home = (option[1] & 7) >= 5;
        usable = usable && !chosen.bad_home;
    }
    if (const int band = bands[(option[1] >> 3) & 7]) {
        give("--band", std::to_string(band));
        settings.band = band;
        usable = usable && band != 10368 && band != 145;
    }
    if (const int perpage = perpages[option[1] >> 6]) {
        give("--per-page", std::to_string(perpage));
        settings.perpage = perpage;
        usable = usable && perpage != 26;
    }
    if (option[2] != 0) {
        const int multiplier = option[2] <= 250 ? option[2] : option[2] == 251 ? 1001 : 0;
        give("--multiplier", std::to_string(multiplier));
        settings.multiplier = multiplier;
        usable = usable && chosen.check && multiplier >= 1 && multiplier <= 1000;
    }
    if (usable) chosen.settings = settings;
    return chosen;
}

// The run of score_log with the settings; its status and output.
qrb::test::CommandRun scored(const qrb::cli::ScoreSettings& settings, const std::string& log) {
    qrb::test::CapturedOutput captured;
    return captured.result(qrb::cli::score_log(settings, log, captured.out, captured.err));
}

// The words between each `before` and the `after` that follows it, blanks
// trimmed: the totals of a run's logs in their order.
std::vector<std::string> between(const std::string& text, std::string_view before, char after) {
    std::vector<std::string> found;
    for (std::size_t at = 0; (at = text.find(before, at)) != std::string::npos;) {
        at += before.size();
        const std::size_t end = text.find(after, at);
        const std::size_t first = text.find_first_not_of(' ', at);
        const std::size_t last = text.find_last_not_of(' ', end - 1);
        found.push_back(first < end ? text.substr(first, last + 1 - first) : "");
    }
    return found;
}

// The printed log's total score of each log against the check's under the
// same rule, where the printed log took every line (and the float it adds
// the points in holds the total exactly). Without --rule both take the
// rule of what was read (iaru for a log, rsgb for a list), so the rule is
// left as given. The printed log's dupes are calls written alike, so the
// check compares under distinct identity: under iaru DL1CCC/P repeats
// DL1CCC there, and the totals rightly differ.
void check_totals(qrb::cli::ScoreSettings settings, const std::string& log, const std::string& printed) {
    settings.check = settings.summary_only = true;
    settings.identity = qrb::edi::CallIdentity::distinct;
    settings.escaped = false;
    const std::vector<std::string> totals = between(scored(settings, log).out, "\nscore\t", '\n');
    std::vector<std::string> ours;
    for (const std::string& claimed_and_computed : totals) {
        const std::string computed = claimed_and_computed.substr(claimed_and_computed.rfind('\t') + 1);
        if (computed.size() > 7) return;
        ours.push_back(computed);
    }
    check(between(printed, "Total Score =", 'p') == ours, "the printed log and the check total otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const Chosen chosen = choose(data);
    const std::string log(reinterpret_cast<const char*>(data) + 3, size - 3);
    const qrb::test::CommandRun run = qrb::test::run_command(qrb::cli::score_command, chosen.words, log);
    check(run.status >= 0 && run.status <= 2, "a defined status");
    check(run.status != 2 || run.out.empty(), "status 2 with something written");
    check(run.status != 0 || run.err.empty(), "status 0 with a message");
    check(printable_lines(run.err, "\n"), "messages printable, whole lines");
    if (!chosen.settings) {
        check(run.status == 2, "refused options scored");
        check(run.err.rfind("qrbtally score: ", 0) == 0, "refused options said as the command's");
        check(!chosen.bad_home || run.err.rfind("qrbtally score: --home ", 0) == 0, "a bad --home not named");
        return 0;
    }
    if (run.out.empty()) return 0;
    if (chosen.check) {
        check(printable_lines(run.out, "\t\n"), "check rows printable, whole lines");
        check(run.out.rfind(chosen.summary ? "item\tclaimed\tcomputed\n" : "line\tcall\tlocator\t", 0) == 0,
              "the check starts with its header row");
        return 0;
    }
    // The printed log: a log's call holds no control byte, but it may hold
    // bytes above 127, which a terminal is shown escaped.
    std::string controls;
    for (int byte = 0; byte < 0x20; ++byte)
        if (byte != '\r' && byte != '\n' && byte != '\f') controls += static_cast<char>(byte);
    controls += '\x7F';
    check(run.out.find_first_of(controls) == std::string::npos, "a control byte in the printed log");
    qrb::cli::ScoreSettings settings = *chosen.settings;
    const qrb::test::CommandRun plain = scored(settings, log);
    check(plain.status == run.status && plain.out == run.out, "the options read as the settings they give");
    settings.escaped = true;
    const qrb::test::CommandRun shown = scored(settings, log);
    check(shown.status == run.status && shown.err == run.err, "a terminal scored otherwise");
    check(printable_lines(shown.out, "\r\n\f"), "a terminal shown a byte that is not printable");
    check(shown.out == qrb::text::printable_lines(run.out), "a terminal shown more than the bytes escaped");
    if (run.status == 0) check_totals(*chosen.settings, log, run.out);
    return 0;
}
