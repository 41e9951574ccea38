// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/contestlogs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "edi/linereader.h"
#include "edi/logfile.h"
#include "record/limits.h"
#include "scoring/points.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::crosscheck {

namespace {

CheckQso check_qso(const edi::EdiQso& qso) {
    const std::string when = qso.date + " " + qso.time;
    return CheckQso(qso.line, edi::edi_minute(qso.date, qso.time),
                    {qso.call, qso.locator, qso.sent_rst, qso.sent_serial, qso.received_rst, qso.received_serial, when,
                     qso.claimed_text},
                    qso.error);
}

}  // namespace

std::string band_text(int band) { return std::to_string(band) + " MHz"; }

ContestReader::ContestReader(std::FILE* err, scoring::Rule rule, ContestLimits limits)
    : err_(err), rule_(rule), limits_(limits) {}

void ContestReader::say(const std::string& file, long line, const std::string& what) {
    text::report_line(err_, file, line, what);
    flagged_ = true;
}

void ContestReader::read_path(const std::string& path, std::FILE* in) {
    if (path == "-") {
        read_stream("<stdin>", in);
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        read_file(path, edi::open_input);
        return;
    }
    std::vector<std::filesystem::path> names;
    for (std::filesystem::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        // Only regular files are opened: a FIFO would wait for a writer, a
        // device give endless bytes. What changes after this look is
        // caught again when the file is opened.
        std::error_code kind_error;
        const std::filesystem::file_status kind = entry->status(kind_error);
        if (std::filesystem::is_regular_file(kind))
            names.push_back(entry->path());
        else if (!std::filesystem::is_directory(kind))
            say(entry->path().string(), 0, "is not a regular file (a FIFO, socket or device); skipped");
    }
    if (error) say(path, 0, "cannot be listed: " + error.message());
    std::sort(names.begin(), names.end());
    if (names.empty() && !error) say(path, 0, "holds no file");
    for (const std::filesystem::path& name : names) read_file(name.string(), edi::open_regular);
}

void ContestReader::read_file(const std::string& path, std::FILE* (*opener)(const std::string&, std::string&)) {
    std::string why;
    std::FILE* file = opener(path, why);
    if (!file) {
        say(path, 0, why);
        return;
    }
    std::error_code error;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
    read_stream(path, file, error ? std::nullopt : std::optional(written));
    std::fclose(file);
}

void ContestReader::read_stream(const std::string& name, std::FILE* in,
                                std::optional<std::filesystem::file_time_type> written) {
    if (!refused_.empty()) return;
    // Each log's records are made compact as soon as it is read; what is
    // said of it waits until the whole input has been read.
    std::vector<std::pair<edi::EdiLog, std::vector<CheckQso>>> read;
    std::vector<CheckQso> records;  // of the log being read
    // The run's limits are what is left of them for this input.
    edi::LineReader lines(in, {limits_.line_bytes, limits_.bytes - bytes_, edi::NotText::nul_or_control_start});
    const edi::FileLogs reader = edi::read_file_logs(
        lines,
        [&](edi::EdiLog&& log) {
            records.shrink_to_fit();
            read.emplace_back(std::move(log), std::move(records));
            records = {};
        },
        [&](const edi::EdiQso& qso) { records.push_back(check_qso(qso)); },
        {limits_.records - records_, edi::EdiLimits{}.problems, limits_.call_chars});
    const edi::LineReader::Got got = reader.ending;
    records_ += reader.records;
    bytes_ += lines.bytes_read();
    if (records_ > limits_.records || got == edi::LineReader::Got::too_large) {
        refused_ = text::printable(name) + ": the logs given hold more than " +
                   (got == edi::LineReader::Got::too_large ? std::to_string(limits_.bytes >> 20) + " MiB"
                                                           : std::to_string(limits_.records) + " QSO records") +
                   ", more than any contest; nothing is checked";
        return;
    }
    if (const std::string why = edi::why_stopped(lines, got); !why.empty()) {
        say(name, 0, why + "; its logs are left out");
        return;
    }
    if (read.empty()) say(name, 0, "holds no log of a known format (EDI, ADIF or Cabrillo); skipped");
    for (auto& [log, qsos] : read) take(name, std::move(log), std::move(qsos), written);
}

std::string ContestReader::refusal(const edi::EdiLog& log, int band) const {
    const std::string call = log.header.value("PCall");
    if (call.empty()) return "no PCall=: whose log this is cannot be told";
    if (call.size() > limits_.call_chars)
        return "PCall= of " + std::to_string(call.size()) + " characters, longer than any call";
    if (log.several_bands) return "this log names more than one band: give one log per band";
    const std::string pband = log.header.value("PBand");
    if (pband.empty()) return "no PBand=: the band of this log cannot be told";
    if (band == 0) return "PBand=" + pband + " names no band qrbtally knows";
    if (rule_ == scoring::Rule::rsgb && !scoring::known_band(band))
        return "PBand=" + pband + " is above 1296 MHz: the rsgb rule is for the screen's bands; give --rule km or iaru";
    return "";
}

bool ContestReader::replaces(const ContestLog& kept, const ContestLog& taken, const std::string& band) {
    // Robots keep the last upload: the later modification time, then the
    // later name, then the later in one input. A time not known is the
    // earliest.
    const auto order = [](const ContestLog& log) { return std::make_tuple(log.written, log.file, log.line); };
    const bool newer = order(kept) < order(taken);
    const ContestLog& left = newer ? kept : taken;
    const ContestLog& checked = newer ? taken : kept;
    const char* why = left.written != checked.written ? "it was written later"
                      : left.file != checked.file     ? "it was written at the same time and its name comes later"
                                                      : "it comes later in the same input";
    say(left.file, left.line,
        "a second log of " + checked.station.call + " on " + band + ": the one at " + checked.file + ":" +
            std::to_string(checked.line) + " is checked (" + why + ") and this one left out");
    return newer;
}

void ContestReader::take(const std::string& file, edi::EdiLog&& log, std::vector<CheckQso>&& qsos,
                         std::optional<std::filesystem::file_time_type> written) {
    if (only_band_ != 0 && edi::edi_band_mhz(log.header.value("PBand")) != only_band_) return;
    for (const edi::EdiProblem& problem : log.problems) say(file, problem.line, problem.text);
    const int band = edi::edi_band_mhz(log.header.value("PBand"));
    if (const std::string why = refusal(log, band); !why.empty()) {
        say(file, log.line, why + "; left out");
        return;
    }
    const std::string call = log.header.value("PCall");
    const std::string station = std::to_string(band) + " " + edi::station_of(call, identity_);
    const auto seen = stations_.find(station);
    ContestLog taken;
    taken.file = file;
    taken.line = log.line;
    taken.written = written;
    taken.station.call = call;
    if (seen != stations_.end() && !replaces(logs_[seen->second], taken, band_text(band))) return;
    const std::string locator = log.header.value("PWWLo");
    const std::string home = text::uppercase(locator);
    if (home.size() != record::locator_length || !scoring::screen_locator_problem(home).empty() || home == "NIL")
        say(file, log.header.find("PWWLo") ? log.header.find("PWWLo")->line : log.line,
            "PWWLo=" + locator + " is not a six-character locator: this log's QSOs score 0");

    taken.claimed_score = log.header.value("CToSc");
    taken.claimed_points = log.header.value("CQSOP");
    taken.claimed_qsos = log.header.value("CQSOs");
    taken.section = log.header.value("PSect");
    taken.station.locator = locator;
    taken.station.band = band;
    taken.station.tdate = log.header.value("TDate");
    taken.station.qsos = std::move(qsos);
    taken.header = std::move(log.header);
    if (seen != stations_.end()) {
        logs_[seen->second] = std::move(taken);
        return;
    }
    stations_.emplace(station, logs_.size());
    logs_.push_back(std::move(taken));
}

}  // namespace qrb::crosscheck
