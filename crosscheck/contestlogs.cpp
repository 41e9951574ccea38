// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/contestlogs.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <tuple>

#include "crosscheck/batches.h"
#include "edi/linereader.h"
#include "edi/logfile.h"
#include "record/limits.h"
#include "scoring/points.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::crosscheck {

namespace {

// `when` is scratch room for the date and time, kept from record to record
// so that a record costs no allocation for it.
CheckQso check_qso(const edi::EdiQso& qso, std::string& when) {
    when.assign(qso.date).append(" ").append(qso.time);
    return CheckQso(qso.line, edi::edi_minute(qso.date, qso.time),
                    {qso.call, qso.locator, qso.sent_rst, qso.sent_serial, qso.received_rst, qso.received_serial, when,
                     qso.claimed_text},
                    qso.error);
}

}  // namespace

std::string band_text(int band) { return std::to_string(band) + " MHz"; }

ContestReader::ContestReader(std::FILE* err, scoring::Rule rule, ContestLimits limits)
    : notes_(err), rule_(rule), limits_(limits) {}

void ContestReader::say(const std::string& file, long line, const std::string& what, Weight weight) {
    notes_.say(file, line, what, weight);
}

// One input as the reading side by side leaves it: read, its records made
// compact, nothing said yet.
struct ContestReader::Input {
    enum class Kind { file, regular, stream, said } kind = Kind::file;
    std::string name;  // the path, "<stdin>", or what is to be said
    std::string why;   // it could not be opened
    std::optional<std::filesystem::file_time_type> written;
    std::vector<std::pair<edi::EdiLog, std::vector<CheckQso>>> logs;
    long records = 0;
    std::uint64_t bytes = 0;
    edi::LineReader::Got got = edi::LineReader::Got::end;
    std::string stopped;  // edi::why_stopped, "" when it read to its end
    bool read = false;    // side by side; a path named that is no regular file is read in its turn
};

void ContestReader::list_path(const std::string& path, std::vector<Input>& inputs) {
    const auto said = [&](const std::string& name, const std::string& what) {
        Input input;
        input.kind = Input::Kind::said;
        input.name = name;
        input.why = what;
        inputs.push_back(std::move(input));
    };
    const auto file = [&](const std::string& name, Input::Kind kind) {
        Input input;
        input.kind = kind;
        input.name = name;
        inputs.push_back(std::move(input));
    };
    if (path == "-") {
        file("<stdin>", Input::Kind::stream);
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        file(path, Input::Kind::file);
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
            said(entry->path().string(), edi::why_not_read(entry->path().string()) + "; skipped");
    }
    if (error) said(path, "cannot be listed: " + error.message());
    std::sort(names.begin(), names.end());
    if (names.empty() && !error) said(path, "holds no file");
    for (const std::filesystem::path& name : names) file(name.string(), Input::Kind::regular);
}

void ContestReader::read_paths(const std::vector<std::string>& paths, std::FILE* in) {
    std::vector<Input> inputs;
    for (const std::string& path : paths) list_path(path, inputs);
    for (const Input& input : inputs) inputs_listed_ += input.kind == Input::Kind::said ? 0 : 1;
    // The files of a batch are read side by side, each within a share of
    // what the run has left, then taken in their order as if read one by
    // one. A file past its share (far larger than any log) is read again
    // on its own within the whole of what is left, so what is read and
    // said never depends on the batch or the threads. The batch is fixed
    // for the same reason.
    constexpr std::size_t batch = 64;
    const std::size_t workers = cores_up_to(16);
    // Room for a worker's records of a log, kept from file to file, so
    // that the growing arrays of logs being read leave no holes among the
    // ones kept.
    std::vector<std::vector<CheckQso>> scratch(workers);
    for (std::size_t begin = 0; begin < inputs.size() && refused_.empty(); begin += batch) {
        const std::size_t end = std::min(inputs.size(), begin + batch);
        const long share_records = std::max<long>((limits_.records - records_) / static_cast<long>(batch), 0);
        const std::uint64_t share_bytes = (limits_.bytes - bytes_) / batch;
        share_out(begin, end, workers, [&](std::size_t i, std::size_t worker) {
            Input& input = inputs[i];
            std::error_code error;
            if (input.kind == Input::Kind::regular ||
                (input.kind == Input::Kind::file && std::filesystem::is_regular_file(input.name, error)))
                open_and_read(input, share_records, share_bytes, scratch[worker]);
        });
        for (std::size_t i = begin; i < end && refused_.empty(); ++i) {
            Input& input = inputs[i];
            if (input.kind == Input::Kind::said) {
                say(input.name, 0, input.why);
                continue;
            }
            if (input.kind == Input::Kind::stream) {
                read_stream(input.name, in);
                if (progress_) progress_(++inputs_read_, inputs_listed_);
                continue;
            }
            if (!input.read || input.records > limits_.records - records_ || input.bytes > limits_.bytes - bytes_ ||
                input.records > share_records || input.got == edi::LineReader::Got::too_large) {
                Input again;
                again.kind = input.kind;
                again.name = input.name;
                open_and_read(again, limits_.records - records_, limits_.bytes - bytes_, scratch.front());
                input = std::move(again);
            }
            hand(std::move(input));
            if (progress_) progress_(++inputs_read_, inputs_listed_);
        }
    }
}

void ContestReader::open_and_read(Input& input, long records, std::uint64_t bytes,
                                  std::vector<CheckQso>& qsos) const {
    input.read = true;
    std::FILE* file = (input.kind == Input::Kind::regular ? edi::open_regular : edi::open_input)(input.name, input.why);
    if (!file) return;
    std::error_code error;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(input.name, error);
    if (!error) input.written = written;
    read_input(input, file, records, bytes, qsos);
    std::fclose(file);
}

void ContestReader::read_input(Input& input, std::FILE* in, long records, std::uint64_t bytes,
                               std::vector<CheckQso>& qsos) const {
    qsos.clear();
    std::string when;
    edi::LineReader lines(in, {limits_.line_bytes, bytes, edi::NotText::nul_or_control_start});
    const edi::FileLogs read = edi::read_file_logs(
        lines,
        [&](edi::EdiLog&& log) {
            input.logs.emplace_back(std::move(log), std::vector<CheckQso>(std::make_move_iterator(qsos.begin()),
                                                                          std::make_move_iterator(qsos.end())));
            qsos.clear();
        },
        [&](const edi::EdiQso& qso) { qsos.push_back(check_qso(qso, when)); },
        {records, edi::EdiLimits{}.problems, limits_.call_chars});
    input.got = read.ending;
    input.records = read.records;
    input.bytes = lines.bytes_read();
    input.stopped = edi::why_stopped(lines, input.got);
}

void ContestReader::read_stream(const std::string& name, std::FILE* in,
                                std::optional<std::filesystem::file_time_type> written) {
    if (!refused_.empty()) return;
    Input input;
    input.kind = Input::Kind::stream;
    input.name = name;
    input.written = written;
    // The run's limits are what is left of them for this input.
    std::vector<CheckQso> qsos;
    read_input(input, in, limits_.records - records_, limits_.bytes - bytes_, qsos);
    hand(std::move(input));
}

void ContestReader::hand(Input&& input) {
    if (!input.why.empty()) {
        say(input.name, 0, input.why);
        return;
    }
    records_ += input.records;
    bytes_ += input.bytes;
    if (records_ > limits_.records || input.got == edi::LineReader::Got::too_large) {
        refused_ = text::printable(input.name) + ": the logs given hold more than " +
                   (input.got == edi::LineReader::Got::too_large ? std::to_string(limits_.bytes >> 20) + " MiB"
                                                                 : std::to_string(limits_.records) + " QSO records") +
                   ", more than any contest; nothing is checked";
        return;
    }
    if (!input.stopped.empty()) {
        say(input.name, 0, input.stopped + "; its logs are left out");
        return;
    }
    if (input.logs.empty()) say(input.name, 0, "holds no log of a known format (EDI, ADIF or Cabrillo); skipped");
    for (auto& [log, qsos] : input.logs) take(input.name, std::move(log), std::move(qsos), input.written);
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
            std::to_string(checked.line) + " is checked (" + why + ") and this one left out",
        Weight::advisory);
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
