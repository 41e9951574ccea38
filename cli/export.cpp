// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/export.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "cli/endoutput.h"
#include "cli/options.h"
#include "crosscheck/claims.h"
#include "edi/linereader.h"
#include "edi/logwriters.h"
#include "platform/faults.h"
#include "platform/filedisk.h"
#include "scoring/points.h"
#include "store/companion.h"
#include "store/datafile.h"
#include "store/recovery.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::cli {

namespace {

// Turns a saved contest into one EDI log in memory, then writes that log in the chosen format.
// export_command settles the words first, merges options with station file lines into a Station,
// and loads the data file and then the companion's details into the same Contest. contest_log
// relies on those details being complete, so it is called only after they have been checked. It
// fills the header, then the QSOs, and works out the claims last. A refusal on the way ends with
// one message and status 2 before any log is written.
constexpr const char* usage_text =
    "Usage: qrbtally export DATAFILE --to edi|adif|cabrillo [-o FILE] [--call CALL]\n"
    "                       [--section SECTION] [--operators CALLS] [--contest NAME]\n"
    "                       [--dates FIRST;LAST] [--station FILE]\n"
    "\n"
    "Writes a contest scored on the screen as a log to send: an EDI (REG1TEST)\n"
    "file of its band, an ADIF file or a Cabrillo file, on standard output\n"
    "unless -o names a file. The contest is its data file and the contacts'\n"
    "companion file beside it (DATAFILE.QSO), which every save writes; a\n"
    "contest whose details are not known (no companion file) is refused.\n"
    "\n"
    "The header is the contest's band and home locator, the claimed score by\n"
    "its rule, the QSO count and the longest distance, and what the screen\n"
    "never asks, from the options or from a station file of EDI header lines\n"
    "(PCall=G4ABC, PSect=SO, TName=..., TDate=..., MOpe1=...; the options stand\n"
    "over it). Each QSO has its date, time, call, locator, points and the\n"
    "contact number as the serial sent. The reports and the serial received,\n"
    "which the screen does not take, are left empty: the log suits contests\n"
    "that exchange the locator alone, or must be completed by hand.\n"
    "\n"
    "Options:\n"
    "  --to FORMAT       edi, adif or cabrillo\n"
    "  -o FILE           write the log to FILE (replaced whole) instead\n"
    "  --call CALL       the station's callsign (needed, here or in the station file)\n"
    "  --section S       the section (PSect), e.g. SO, MO\n"
    "  --operators CALLS the operators (MOpe1)\n"
    "  --contest NAME    the contest's name (TName)\n"
    "  --dates F;L       its first and last day, YYYYMMDD;YYYYMMDD (TDate)\n"
    "  --station FILE    EDI header lines for what the screen never asks\n"
    "  --help            show this help and exit\n"
    "\n"
    "Exit status: 0 written, 2 a usage error, a contest that cannot be read or\n"
    "whose details are not known, or output that could not be written.\n";

// The most lines, and the longest line, a station file may have.
constexpr int station_lines = 100;
constexpr std::size_t station_line_chars = 512;

// The 1296 MHz band is written in GHz with a decimal comma; the others keep their number, so 144
// gives "144 MHz".
std::string edi_band_text(int band) {
    return band == 1296 ? std::string("1,3 GHz") : std::to_string(band) + " MHz";
}

// The fields a station file may give: the others are the contest's.
bool station_key(std::string_view key) {
    // These keys come from the contest or are figures claimed from its QSOs. Accepting one from
    // the station file would let a typed value pass for the contest's own, so such a line is
    // refused, in either case of letters.
    for (const char* own : {"PWWLo", "PBand", "CQSOs", "CQSOP", "CToSc", "CODXC", "CExc1", "CWWLs", "CDXCs"})
        if (text::same_ignoring_case(key, own)) return false;
    return !key.empty() && key.size() <= 16 && std::ranges::all_of(key, text::is_letter_or_digit);
}

// Reads KEY=VALUE lines; a line that is not one is said and left out.
bool read_station_file(const std::string& path, std::vector<edi::EdiField>& fields, std::FILE* err) {
    // Returns false when the file cannot be opened and also after any refused line. Reading goes
    // on past a bad line, so one run reports them together, but the caller then stops the export.
    std::string why;
    std::FILE* in = edi::open_input(path, why);
    if (!in) {
        text::report_line(err, path, 0, why);
        return false;
    }
    // Two bytes more than the longest line: one for the newline that fgets keeps and one for the
    // terminating null.
    char buffer[station_line_chars + 2];
    long number = 0;
    bool good = true;
    while (std::fgets(buffer, sizeof buffer, in)) {
        std::string line(buffer);
        ++number;
        if (number > station_lines) {
            text::report_line(err, path, number, "more lines than a station file holds; the rest is left out");
            good = false;
            break;
        }
        // Noted before the line end is stripped, since afterwards a cut line and a complete one
        // look the same.
        const bool whole = !line.empty() && line.back() == '\n';
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // No newline means either a line cut by the buffer or a last line that simply ends with
        // the file; only the first is refused.
        if (!whole && !std::feof(in)) {
            text::report_line(err, path, number, "a line longer than a station file's; left out");
            // Reads off the remainder of the long line. Otherwise the next fgets would take its
            // tail for a new line, and the line numbers in later messages would be wrong.
            int c = 0;
            while ((c = std::fgetc(in)) != EOF && c != '\n') {
            }
            good = false;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        // The first '=' splits the line, so a value may itself contain '=' and may be empty.
        const std::size_t equals = line.find('=');
        bool printable = true;
        for (const char c : line) printable = printable && text::is_printable(c);
        if (equals == std::string::npos || !printable || !station_key(line.substr(0, equals))) {
            text::report_line(err, path, number, "not a header line of the station's own: " + text::printable(line));
            good = false;
            continue;
        }
        // The line number stays with the field; fields that put() adds carry 0 instead.
        fields.push_back({number, line.substr(0, equals), line.substr(equals + 1)});
    }
    std::fclose(in);
    return good;
}

// Replaces the first field with this key, whatever its case, or appends a new one. In a header
// that starts empty, the order of the calls is thus the order of the lines.
void put(std::vector<edi::EdiField>& fields, const char* key, const std::string& value) {
    for (edi::EdiField& field : fields)
        if (text::same_ignoring_case(field.key, key)) {
            field.value = value;
            return;
        }
    fields.push_back({0, key, value});
}

// The last two digits of n, zero filled: 7 gives "07", and 124 gives "24". n must not be negative.
std::string two(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

}  // namespace

// The contest's details must already be loaded for contacts 1 to qsocount: nothing here checks
// them, and a missing one would give a QSO with a wrong date or locator.
edi::EdiLog contest_log(const record::Contest& contest, const Station& station) {
    edi::EdiLog log;
    std::vector<edi::EdiField>& header = log.header.fields;
    put(header, "TName", station.contest);
    put(header, "TDate", station.dates);
    put(header, "PCall", station.call);
    put(header, "PWWLo", contest.homeloc);
    put(header, "PSect", station.section);
    put(header, "PBand", edi_band_text(contest.band));
    put(header, "MOpe1", station.operators);
    // Contacts are numbered from 1 in both tables, and the same number becomes the serial sent.
    for (int n = 1; n <= contest.qsocount; ++n) {
        const record::ContactDetails& d = contest.details[static_cast<std::size_t>(n)];
        edi::EdiQso qso;
        const auto when = static_cast<std::time_t>(d.counted_at);
        std::tm utc{};
        // UTC, not local time, so the log does not depend on the time zone of the computer that
        // writes it.
        gmtime_r(&when, &utc);
        // tm_year counts from 1900 and tm_mon from 0. For 5 March 2024 they are 124 and 2, which
        // gives "240305".
        qso.date = two(utc.tm_year) + two(utc.tm_mon + 1) + two(utc.tm_mday);
        qso.time = two(utc.tm_hour) + two(utc.tm_min);
        qso.good_time = true;
        qso.call = contest.calltable[n];
        // At least three digits: 7 becomes "007" and 1000 stays "1000". The test for n < 1000 also
        // keeps 3 minus the length from wrapping below zero.
        qso.sent_serial = n < 1000 ? std::string(3 - std::to_string(n).size(), '0') + std::to_string(n)
                                   : std::to_string(n);
        qso.locator = d.locator == "NIL" ? std::string() : d.locator;
        qso.dupe = d.dupe == 1;
        log.qsos.push_back(std::move(qso));
    }
    // The screen's rule, and its duplicates: the same call as typed.
    crosscheck::ClaimRule rule;
    rule.rule = contest.scoring == scoring::scoring_rsgb ? scoring::Rule::rsgb : scoring::Rule::km;
    rule.identity = edi::CallIdentity::distinct;
    // Must follow the loop, because the figures are worked out from the QSOs already in the log.
    crosscheck::set_claims(log, crosscheck::claim_figures(rule, log));
    return log;
}

int export_command(int argc, char** argv, std::FILE* /*in*/, std::FILE* out, std::FILE* err) {
    static const std::vector<KnownOption> known = {
        {"--to", "edi, adif or cabrillo"}, {"-o", "a file"},         {"--call", "a callsign"},
        {"--section", "a section"},        {"--operators", "calls"}, {"--contest", "a name"},
        {"--dates", "FIRST;LAST"},         {"--station", "a file"},
    };
    ParsedWords parsed;
    std::string problem = parse_words(argc, argv, known, parsed);
    const std::string format = std::string(parsed.value("--to").value_or(""));
    // Each check runs only while no problem is known, so the first one found is the one reported.
    // Asking for help lifts the need for a data file and a format.
    if (problem.empty() && !parsed.help && parsed.words.size() != 1) problem = "give one data file";
    if (problem.empty() && !parsed.help && format != "edi" && format != "adif" && format != "cabrillo")
        problem = "--to needs edi, adif or cabrillo";
    if (const std::optional<int> status = refused_or_helped(problem, parsed.help, "export", usage_text, out, err))
        return *status;

    std::vector<edi::EdiField> given;
    if (const auto file = parsed.value("--station"))
        if (!read_station_file(std::string(*file), given, err)) return 2;
    Station station;
    // An option stands over the station file even when its value is empty: "--section=" clears a
    // PSect given there. Among repeated keys in the file the first counts, while a repeated option
    // takes its last value.
    const auto from = [&](const char* option, const char* key) {
        if (const auto value = parsed.value(option)) return std::string(*value);
        for (const edi::EdiField& field : given)
            if (text::same_ignoring_case(field.key, key)) return field.value;
        return std::string();
    };
    station.call = text::uppercase(from("--call", "PCall"));
    station.section = from("--section", "PSect");
    station.operators = from("--operators", "MOpe1");
    station.contest = from("--contest", "TName");
    station.dates = from("--dates", "TDate");
    // Tested after the merge, so an empty "--call=" is refused even if the station file has a
    // PCall.
    if (station.call.empty()) {
        usage_problem(err, "export", "--call is needed (or PCall= in the station file)");
        return 2;
    }

    const std::string name(parsed.words.front());
    auto contest = std::make_unique<record::Contest>();
    // loaddata is given no other name, so the file to read must be set in the contest first.
    contest->datafile = name;
    platform::FileDisk disk;
    try {
        store::loaddata(*contest, disk);
    } catch (const platform::DiskFault& fault) {
        text::report_line(err, name, 0, "cannot be read as a data file: " + store::disk_message(fault.code));
        return 2;
    }
    const std::string companion = store::companion_name(name);
    // Collects the one reason why the details are unusable, whether the companion could not be
    // read, was refused by take_details or lacks some contacts. Empty means they can be used.
    std::string why;
    try {
        why = store::take_details(disk.read_all(companion), *contest);
    } catch (const platform::DiskFault& fault) {
        why = fault.code == 53 ? "there is none" : store::disk_message(fault.code);
    }
    // Asked only once the companion has been taken without complaint, so an earlier and more exact
    // reason is not overwritten.
    if (why.empty() && store::details_missing(*contest)) why = "it holds some contacts without their details";
    if (!why.empty()) {
        text::report_line(err, companion, 0,
                          "the details of the contacts are not known (" + why +
                              "): only contacts counted by this version of the program have them");
        return 2;
    }

    edi::EdiLog log = contest_log(*contest, station);
    // The station file's other header lines, after the contest's.
    for (const edi::EdiField& field : given)
        if (!log.header.find(field.key)) log.header.fields.push_back(field);
    // The format was checked with the options, so the last branch can only be cabrillo.
    const std::string bytes = format == "edi"    ? edi::edi_text(log)
                              : format == "adif" ? edi::adif_text({log})
                                                 : edi::cabrillo_text({log});
    // Goes to the error stream, so that a log written to standard output holds nothing but the
    // log.
    std::fputs("qrbtally export: the reports and the serial received are left empty (the screen does not take "
               "them): complete them by hand where the contest exchanges them\n",
               err);
    if (const auto file = parsed.value("-o")) {
        try {
            platform::FileDisk().replace(std::string(*file), bytes);
        } catch (const platform::DiskFault& fault) {
            text::report_line(err, *file, 0, "cannot be written: " + store::disk_message(fault.code));
            return 2;
        }
        return 0;
    }
    // The count written is not looked at here: a short write sets the stream's error flag, which
    // end_output tests. Nothing may come between the two calls, or errno could lose the reason.
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    return end_output(out, err, "qrbtally export");
}

int export_command(int argc, char** argv) { return export_command(argc, argv, stdin, stdout, stderr); }

}  // namespace qrb::cli
