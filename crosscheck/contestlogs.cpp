// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/contestlogs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "edi/linereader.h"
#include "record/limits.h"
#include "scoring/points.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::crosscheck {

namespace {

bool edi_file_name(const std::filesystem::path& path) {
    return text::uppercase(path.extension().string()) == ".EDI";
}

std::string band_text(int band) { return std::to_string(band) + " MHz"; }

CheckQso check_qso(edi::EdiQso&& qso) {
    CheckQso checked;
    checked.line = qso.line;
    checked.minute = edi::edi_minute(qso.date, qso.time);
    checked.call = std::move(qso.call);
    checked.locator = std::move(qso.locator);
    checked.sent_rst = std::move(qso.sent_rst);
    checked.sent_serial = std::move(qso.sent_serial);
    checked.received_rst = std::move(qso.received_rst);
    checked.received_serial = std::move(qso.received_serial);
    checked.error = qso.error;
    checked.when = qso.date + " " + qso.time;
    checked.claimed = std::move(qso.claimed_text);
    return checked;
}

}  // namespace

ContestReader::ContestReader(std::FILE* err, scoring::Rule rule, long records)
    : err_(err), rule_(rule), room_(records) {}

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
        std::string why;
        std::FILE* file = edi::open_input(path, why);
        if (!file) {
            say(path, 0, why);
            return;
        }
        read_stream(path, file);
        std::fclose(file);
        return;
    }
    std::vector<std::filesystem::path> names;
    for (std::filesystem::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error))
        if (edi_file_name(entry->path()) && !entry->is_directory(error)) names.push_back(entry->path());
    if (error) say(path, 0, "cannot be listed: " + error.message());
    std::sort(names.begin(), names.end());
    if (names.empty() && !error) say(path, 0, "holds no *.edi file");
    for (const std::filesystem::path& name : names) read_path(name.string(), in);
}

void ContestReader::read_stream(const std::string& name, std::FILE* in) {
    std::vector<edi::EdiLog> read;
    edi::EdiReader reader([&](edi::EdiLog&& log) { read.push_back(std::move(log)); });
    edi::LineReader lines(in);
    const edi::LineReader::Got got = edi::feed_lines(lines, reader);
    reader.finish();
    if (const std::string why = edi::why_stopped(lines, got); !why.empty()) {
        say(name, 0, why + "; its logs are left out");
        return;
    }
    if (read.empty()) say(name, 0, "no EDI log in this file: no [REG1TEST;1] or [QSORecords line");
    for (edi::EdiLog& log : read) take(name, std::move(log));
}

std::string ContestReader::refusal(const edi::EdiLog& log, int band) const {
    if (log.header.value("PCall").empty()) return "no PCall=: whose log this is cannot be told";
    if (log.several_bands) return "this log names more than one band: give one log per band";
    const std::string pband = log.header.value("PBand");
    if (pband.empty()) return "no PBand=: the band of this log cannot be told";
    if (band == 0) return "PBand=" + pband + " names no band qrbtally knows";
    if (rule_ == scoring::Rule::rsgb && !scoring::known_band(band))
        return "PBand=" + pband + " is above 1296 MHz: the rsgb rule is for the screen's bands; give --rule km or iaru";
    return "";
}

void ContestReader::take(const std::string& file, edi::EdiLog&& log) {
    for (const edi::EdiProblem& problem : log.problems) say(file, problem.line, problem.text);
    const int band = edi::edi_band_mhz(log.header.value("PBand"));
    if (const std::string why = refusal(log, band); !why.empty()) {
        say(file, log.line, why + "; left out");
        return;
    }
    const std::string call = log.header.value("PCall");
    const std::string station = std::to_string(band) + " " + text::uppercase(call);
    if (const auto seen = stations_.find(station); seen != stations_.end()) {
        const ContestLog& earlier = logs_[seen->second];
        say(file, log.line, "a second log of " + call + " on " + band_text(band) + "; the one at " + earlier.file +
                                ":" + std::to_string(earlier.line) + " is checked and this one left out");
        return;
    }
    const long records = 1 + static_cast<long>(log.qsos.size());
    if (full_ || records > room_) {
        if (!full_) say(file, log.line, "the contest holds more QSOs than qrbtally checks at once; this log and the "
                                        "ones after it are left out");
        full_ = true;
        flagged_ = true;
        return;
    }
    room_ -= records;
    stations_.emplace(station, logs_.size());
    const std::string locator = log.header.value("PWWLo");
    const std::string home = text::uppercase(locator);
    if (home.size() != record::locator_length || !scoring::screen_locator_problem(home).empty() || home == "NIL")
        say(file, log.header.find("PWWLo") ? log.header.find("PWWLo")->line : log.line,
            "PWWLo=" + locator + " is not a six-character locator: this log's QSOs score 0");

    ContestLog taken;
    taken.file = file;
    taken.line = log.line;
    taken.claimed_score = log.header.value("CToSc");
    taken.station.call = call;
    taken.station.locator = locator;
    taken.station.band = band;
    taken.station.qsos.reserve(log.qsos.size());
    for (edi::EdiQso& qso : log.qsos) taken.station.qsos.push_back(check_qso(std::move(qso)));
    taken.header = std::move(log.header);
    logs_.push_back(std::move(taken));
}

}  // namespace qrb::crosscheck
