// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/readlogs.h"

#include <algorithm>

#include "edi/linereader.h"
#include "record/limits.h"
#include "scoring/scorerule.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::cli {

// Turns what the user named, a rules file, station options or a log file, into values the commands
// can use. Each function reports failure by its result: false after a message on err, or a text
// that the caller has to say itself. The streams passed as in stay the caller's, and a log file
// opened here is closed here.
bool contest_rules(const std::optional<std::string>& file, crosscheck::ContestRules& rules, std::FILE* in,
                   std::FILE* err) {
    if (!file) return true;
    std::string why;
    std::optional<crosscheck::ContestRules> read = crosscheck::read_rules(*file, why, in);
    if (!read) {
        std::fprintf(err, "%s\n", why.c_str());
        return false;
    }
    // Written after the read has succeeded, so a file that cannot be used leaves the caller's
    // rules as they were.
    rules = std::move(*read);
    return true;
}

std::string station_defaults(const ParsedWords& parsed, edi::StationDefaults& defaults) {
    const auto printable_word = [](std::string_view text) {
        return !text.empty() && text.size() <= 20 &&
               std::all_of(text.begin(), text.end(), [](char c) { return text::is_printable(c) && c != ' '; });
    };
    if (const auto call = parsed.value("--call")) {
        if (!printable_word(*call)) return "--call takes a call of printable characters, up to 20";
        defaults.call = text::uppercase(*call);
    }
    if (const auto locator = parsed.value("--locator")) {
        const std::string upper = text::uppercase(*locator);
        if (upper.size() != record::locator_length || upper == "NIL" || !scoring::screen_locator_problem(upper).empty())
            return "--locator takes a six-character locator, not '" + text::printable(*locator) + "'";
        defaults.locator = upper;
    }
    if (const auto section = parsed.value("--section")) {
        // The call's test turns a space away by name; this one leaves that to is_printable.
        if (section->empty() || section->size() > 40 || !std::all_of(section->begin(), section->end(), text::is_printable))
            return "--section takes printable text, up to 40 characters";
        defaults.section = std::string(*section);
    }
    if (const auto band = parsed.value("--band")) {
        // 0 is the answer for a band that is not known, and it is already in defaults when the
        // message is returned.
        defaults.band = edi::edi_band_mhz(*band);
        if (defaults.band == 0) return "--band takes a band in MHz (50, 144, 432, 1296, ...), not '" + text::printable(*band) + "'";
    }
    return {};
}

bool read_named_logs(const std::string& path, std::FILE* in, std::FILE* err, const edi::StationDefaults& defaults,
                     std::vector<edi::EdiLog>& logs, bool& flagged, edi::LogFormat* format) {
    // Set first, so that each early return below leaves the format as none.
    if (format) *format = edi::LogFormat::none;
    const std::string name = path == "-" ? "<stdin>" : path;
    std::string why;
    std::FILE* file = path == "-" ? in : edi::open_input(path, why);
    if (!file) {
        text::report_line(err, name, 0, why);
        flagged = true;
        return false;
    }
    edi::LineReader lines(file);
    // Logs are added to the vector as they are read, before it is known whether the reading ends
    // well.
    const edi::FileLogs read =
        edi::read_file_logs(lines, [&](edi::EdiLog&& log) { logs.push_back(std::move(log)); }, {}, {}, defaults);
    if (file != in) std::fclose(file);
    if (const std::string stopped = edi::why_stopped(lines, read.ending); !stopped.empty()) {
        text::report_line(err, name, 0, stopped);
        flagged = true;
        // A reading that broke off yields no logs at all, not the ones finished before it stopped;
        // whatever the vector held before the call goes too.
        logs.clear();
        return false;
    }
    if (read.format == edi::LogFormat::none) {
        text::report_line(err, name, 0, "holds no log of a known format (EDI, ADIF or Cabrillo)");
        flagged = true;
        return false;
    }
    if (format) *format = read.format;
    // This goes over the whole vector, so it should be empty at the call, or the problems of
    // earlier logs are said again.
    for (const edi::EdiLog& log : logs) {
        for (const edi::EdiProblem& p : log.problems) text::report_line(err, name, p.line, p.text);
        if (log.unsaid > 0)
            text::report_line(err, name, 0, "and " + std::to_string(log.unsaid) + " more problems");
        // Kept once set, so one flag can serve a run over several files.
        flagged = flagged || !log.problems.empty();
    }
    return true;
}

}  // namespace qrb::cli
