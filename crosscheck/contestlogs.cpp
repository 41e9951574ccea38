#include "crosscheck/contestlogs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "edi/linereader.h"
#include "record/limits.h"
#include "scoring/points.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace {

bool edifilename(const std::filesystem::path& path) {
    return uppercase(path.extension().string()) == ".EDI";
}

std::string bandtext(int band) { return std::to_string(band) + " MHz"; }

CheckQso checkqso(EdiQso&& qso) {
    CheckQso checked;
    checked.line = qso.line;
    checked.minute = ediminute(qso.date, qso.time);
    checked.call = std::move(qso.call);
    checked.locator = std::move(qso.locator);
    checked.sentrst = std::move(qso.sentrst);
    checked.sentserial = std::move(qso.sentserial);
    checked.receivedrst = std::move(qso.receivedrst);
    checked.receivedserial = std::move(qso.receivedserial);
    checked.error = qso.error;
    checked.when = qso.date + " " + qso.time;
    checked.claimed = std::move(qso.claimedtext);
    return checked;
}

}  // namespace

ContestReader::ContestReader(std::FILE* err, Rule rule, long records) : err_(err), rule_(rule), room_(records) {}

void ContestReader::say(const std::string& file, long line, const std::string& what) {
    reportline(err_, file, line, what);
    flagged_ = true;
}

void ContestReader::readpath(const std::string& path, std::FILE* in) {
    if (path == "-") {
        readstream("<stdin>", in);
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        std::string why;
        std::FILE* file = openinput(path, why);
        if (!file) {
            say(path, 0, why);
            return;
        }
        readstream(path, file);
        std::fclose(file);
        return;
    }
    std::vector<std::filesystem::path> names;
    for (std::filesystem::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error))
        if (edifilename(entry->path()) && !entry->is_directory(error)) names.push_back(entry->path());
    if (error) say(path, 0, "cannot be listed: " + error.message());
    std::sort(names.begin(), names.end());
    if (names.empty() && !error) say(path, 0, "holds no *.edi file");
    for (const std::filesystem::path& name : names) readpath(name.string(), in);
}

void ContestReader::readstream(const std::string& name, std::FILE* in) {
    std::vector<EdiLog> read;
    EdiReader reader([&](EdiLog&& log) { read.push_back(std::move(log)); });
    LineReader lines(in);
    const LineReader::Got got = feedlines(lines, reader);
    reader.finish();
    if (const std::string why = whystopped(lines, got); !why.empty()) {
        say(name, 0, why + "; its logs are left out");
        return;
    }
    if (read.empty()) say(name, 0, "no EDI log in this file: no [REG1TEST;1] or [QSORecords line");
    for (EdiLog& log : read) take(name, std::move(log));
}

std::string ContestReader::refusal(const EdiLog& log, int band) const {
    if (log.header.value("PCall").empty()) return "no PCall=: whose log this is cannot be told";
    if (log.severalbands) return "this log names more than one band: give one log per band";
    const std::string pband = log.header.value("PBand");
    if (pband.empty()) return "no PBand=: the band of this log cannot be told";
    if (band == 0) return "PBand=" + pband + " names no band qrbtally knows";
    if (rule_ == Rule::rsgb && !knownband(band))
        return "PBand=" + pband + " is above 1296 MHz: the rsgb rule is for the screen's bands; give --rule km or iaru";
    return "";
}

void ContestReader::take(const std::string& file, EdiLog&& log) {
    for (const EdiProblem& problem : log.problems) say(file, problem.line, problem.text);
    const int band = edibandmhz(log.header.value("PBand"));
    if (const std::string why = refusal(log, band); !why.empty()) {
        say(file, log.line, why + "; left out");
        return;
    }
    const std::string call = log.header.value("PCall");
    const std::string station = std::to_string(band) + " " + uppercase(call);
    if (const auto seen = stations_.find(station); seen != stations_.end()) {
        const ContestLog& earlier = logs_[seen->second];
        say(file, log.line, "a second log of " + call + " on " + bandtext(band) + "; the one at " + earlier.file +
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
    const std::string home = uppercase(locator);
    if (home.size() != locatorlength || !screenlocatorproblem(home).empty() || home == "NIL")
        say(file, log.header.find("PWWLo") ? log.header.find("PWWLo")->line : log.line,
            "PWWLo=" + locator + " is not a six-character locator: this log's QSOs score 0");

    ContestLog taken;
    taken.file = file;
    taken.line = log.line;
    taken.claimedscore = log.header.value("CToSc");
    taken.station.call = call;
    taken.station.locator = locator;
    taken.station.band = band;
    taken.station.qsos.reserve(log.qsos.size());
    for (EdiQso& qso : log.qsos) taken.station.qsos.push_back(checkqso(std::move(qso)));
    logs_.push_back(std::move(taken));
}
