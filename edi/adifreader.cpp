// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/adifreader.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "edi/dupes.h"
#include "edi/editime.h"
#include "edi/logwriters.h"
#include "text/ascii.h"

namespace qrb::edi {

namespace {

// No ADIF field of a QSO holds as much; a longer one is taken for a
// damaged length, not read.
constexpr std::size_t field_bytes = 4096;
constexpr std::size_t record_fields = 200;  // fields kept of one record

std::string_view trim(std::string_view text) {
    while (!text.empty() && text::is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && text::is_space(text.back())) text.remove_suffix(1);
    return text;
}

// A missing field and one of blanks alone both come back as "", so the callers test empty() and
// need no separate case for either.
std::string field(const std::map<std::string, std::string>& fields, const char* name) {
    const auto at = fields.find(name);
    return at == fields.end() ? std::string() : std::string(trim(at->second));
}

// An eight- or ten-character locator names a place inside the six-character
// one, which is what contests score.
std::string six_characters(std::string locator) {
    if (locator.size() == 8 || locator.size() == 10) locator.resize(6);
    return locator;
}

}  // namespace

bool looks_adif(std::string_view line) {
    for (const char* tag : {"<EOH>", "<EOR>", "<CALL:", "<QSO_DATE:"}) {
        const std::string_view t(tag);
        for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1))
            if (text::starts_ignoring_case(line.substr(at), t)) return true;
    }
    return false;
}

AdifReader::AdifReader(EdiReader::Sink sink, EdiReader::RecordSink records, EdiLimits limits, const StationDefaults& defaults)
    : sink_(std::move(sink)), records_sink_(std::move(records)), logs_data_(defaults, limits) {}

// Takes the finished data_ of the field called name_. feed() calls it when the last byte has come,
// tag() at once for a field of length zero; data_ is left empty for the next field.
void AdifReader::field_done() {
    if (in_header_ && !header_done_) {
        // Of the header only the logger that wrote the file is kept, as
        // EDI's SProg=; ADIF_VER and the rest say nothing of the QSOs.
        if (name_ == "PROGRAMID" || name_ == "PROGRAMVERSION") {
            std::string& kept = name_ == "PROGRAMID" ? program_id_ : program_version_;
            kept = trim(data_);
            // record_line_ is this header field's own line here: nothing enters fields_ within the
            // header, so tag() sets it anew for each field it accepts.
            if (program_line_ == 0) program_line_ = record_line_;
        }
        data_.clear();
        return;
    }
    // A full record refuses new names but still replaces known ones, which bounds the map; of a
    // repeated name the last value counts.
    if (fields_.size() < record_fields || fields_.contains(name_)) fields_[name_] = std::move(data_);
    data_.clear();
}

void AdifReader::tag(std::string_view tag, long number) {
    const std::size_t colon = tag.find(':');
    const std::string name = text::uppercase(trim(tag.substr(0, colon)));
    if (colon == std::string_view::npos) {
        if (name == "EOH") {
            header_done_ = true;
            // A file that begins with '<' has its header fields gathered as if of a record, since
            // in_header_ is false; clearing them keeps them out of the first QSO.
            fields_.clear();
        } else if (name == "EOR") {
            end_record(number);
        } else {
            std::string what = "<";
            what.append(tag).append("> is neither a field with its length nor <EOH> or <EOR>");
            logs_data_.problem(0, number, what);
        }
        return;
    }
    std::string_view length = tag.substr(colon + 1);
    // In "QSO_DATE:8:D" the length ends at the second colon, which leaves "8"; the type after it
    // is not used.
    length = trim(length.substr(0, length.find(':')));
    std::size_t bytes = 0;
    const auto [stop, ec] = std::from_chars(length.data(), length.data() + length.size(), bytes);
    // The digits have to fill the whole text, so "8x" is refused. wanted_ stays 0 after a refusal,
    // and feed() passes over the field's data as text between tags, up to the next '<'.
    if (length.empty() || ec != std::errc() || stop != length.data() + length.size() || bytes > field_bytes) {
        std::string what = "<";
        what.append(tag).append(">: the length of ").append(name).append(" is not a whole number up to ");
        what.append(std::to_string(field_bytes)).append("; the field is not read");
        logs_data_.problem(0, number, what);
        return;
    }
    if (fields_.empty()) record_line_ = number;
    name_ = name;
    data_.clear();
    wanted_ = bytes;
    // feed() completes a field when its last awaited byte arrives, so one of length zero has to be
    // completed here.
    if (wanted_ == 0) field_done();
}

void AdifReader::feed(std::string_view line, long number) {
    if (!started_) {
        const std::string_view start = trim(line);
        if (start.empty()) return;
        started_ = true;
        // A file that starts with anything but '<' starts with a header.
        in_header_ = start.front() != '<';
    }
    std::size_t at = 0;
    while (at < line.size()) {
        // Data is taken by count before tags are looked for, so a '<' within it is no tag. In
        // "<BAND:2>2m<EOR>" the tag ends at index 7, the data takes 8 and 9, and the search goes
        // on at 10.
        if (wanted_ > 0) {
            const std::size_t take = std::min(wanted_, line.size() - at);
            data_.append(line.substr(at, take));
            wanted_ -= take;
            at += take;
            if (wanted_ == 0) field_done();
            continue;
        }
        const std::size_t open = line.find('<', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = line.find('>', open);
        if (close == std::string_view::npos) {
            logs_data_.problem(0, number, "a tag '" + std::string(line.substr(open, 40)) + "' without its '>'");
            break;
        }
        tag(line.substr(open + 1, close - open - 1), number);
        at = close + 1;
    }
    // A line end inside a field's data is one of its bytes.
    if (wanted_ > 0) {
        // With five bytes wanted, a line holding two uses up three with its line end and leaves
        // two to come from the next line.
        data_ += '\n';
        if (--wanted_ == 0) field_done();
    }
}

void AdifReader::skip(long number, std::string why) { logs_data_.problem(0, number, std::move(why) + "; skipped", true); }

void AdifReader::end_record(long number) {
    // An <EOR> closes the header too, so the records after it are kept even where no <EOH> came.
    header_done_ = true;
    std::map<std::string, std::string> f = std::move(fields_);
    fields_.clear();
    const long line = f.empty() ? number : record_line_;
    if (f.empty()) return;
    const std::string call = field(f, "CALL");
    // BAND is asked first, then FREQ, and the default band only when the record has neither: a QSO
    // that names an unknown band must not be filed under the default.
    int band = adif_band_mhz(field(f, "BAND"));
    if (band == 0 && !field(f, "FREQ").empty()) band = edi_band_mhz(field(f, "FREQ"));
    if (band == 0 && field(f, "BAND").empty() && field(f, "FREQ").empty()) band = logs_data_.default_band();
    if (call.empty()) {
        logs_data_.problem(band, line, "a record without CALL; skipped", true);
        return;
    }
    if (band == 0) {
        const std::string named = !field(f, "BAND").empty() ? "BAND " + field(f, "BAND")
                                  : !field(f, "FREQ").empty() ? "FREQ " + field(f, "FREQ")
                                                              : "";
        logs_data_.problem(0, line,
                           named.empty() ? "a record without BAND or FREQ; skipped (give --band)"
                                         : "the QSO with " + call + ": " + named + " is no VHF, UHF or microwave band; skipped",
                           true);
        return;
    }
    // Asked for after the checks above, so a skipped record takes no room, and before of_band(),
    // so a refused one starts no log.
    if (!logs_data_.room(line)) return;
    // The reference holds until of_band() adds another band; problem() and set_header() below add
    // no log.
    EdiLog& log = logs_data_.of_band(band, line);
    EdiQso qso;
    qso.line = line;
    qso.call = call;
    qso.date = edi_date(field(f, "QSO_DATE"));
    qso.time = field(f, "TIME_ON");
    if (qso.time.size() == 6 && text::all_digits(qso.time)) qso.time.resize(4);  // HHMMSS
    qso.mode = edi_mode_code(field(f, "MODE"));
    qso.sent_rst = field(f, "RST_SENT");
    qso.sent_serial = !field(f, "STX").empty() ? field(f, "STX") : field(f, "STX_STRING");
    qso.received_rst = field(f, "RST_RCVD");
    // SRX_STRING alone stands for the serial; beside an SRX it is the exchange instead.
    if (!field(f, "SRX").empty()) {
        qso.received_serial = field(f, "SRX");
        qso.exchange = field(f, "SRX_STRING");
    } else {
        qso.received_serial = field(f, "SRX_STRING");
    }
    qso.locator = six_characters(field(f, "GRIDSQUARE"));
    qso.claimed_text = field(f, "APP_QRBTALLY_POINTS");
    qso.dupe = text::same_ignoring_case(field(f, "APP_QRBTALLY_DUPE"), "D");
    qso.error = is_error_mark(qso.call);
    qso.good_time = edi_minute(qso.date, qso.time).has_value();
    // The QSO is kept all the same; good_time being false leaves its date out of the TDate that
    // BandLogs::complete() works out.
    if (!qso.good_time)
        logs_data_.problem(band, line, "QSO_DATE and TIME_ON '" + qso.date + " " + qso.time +
                                           "' are not YYYYMMDD and HHMM");
    if (!qso.claimed_text.empty()) {
        long points = 0;
        const char* end = qso.claimed_text.data() + qso.claimed_text.size();
        const auto [stop, ec] = std::from_chars(qso.claimed_text.data(), end, points);
        // claimed is set only from a whole number of zero or more: "12.5" stops at the point and
        // stays in claimed_text alone.
        if (ec == std::errc() && stop == end && points >= 0) qso.claimed = points;
    }
    const std::string station = !field(f, "STATION_CALLSIGN").empty() ? field(f, "STATION_CALLSIGN") : field(f, "OPERATOR");
    if (const EdiField* known = log.header.find("PCall"); known && !station.empty() &&
                                                          !text::same_ignoring_case(known->value, station))
        logs_data_.problem(band, line, "STATION_CALLSIGN " + station + " is not " + known->value +
                                           ", the station of this band's first record");
    set_header(log.header, "PCall", station, line);
    set_header(log.header, "PWWLo", six_characters(field(f, "MY_GRIDSQUARE")), line);
    set_header(log.header, "PSect", field(f, "APP_QRBTALLY_PSECT"), line);
    set_header(log.header, "TName", field(f, "CONTEST_ID"), line);
    set_header(log.header, "MOpe1", field(f, "OPERATOR"), line);
    set_header(log.header, "TDate", field(f, "APP_QRBTALLY_TDATE"), line);
    log.qsos.push_back(std::move(qso));
}

void AdifReader::finish() {
    // Fields or bytes left over mean that no <EOR> closed them; the part record makes no QSO.
    if (wanted_ > 0 || !fields_.empty())
        logs_data_.problem(0, record_line_, "the last record has no <EOR>: the file is cut short; it is not read");
    std::string program = program_id_;
    if (!program_version_.empty()) program.append(program.empty() ? "" : " ").append(program_version_);
    logs_data_.each([&](EdiLog& log, bool) { set_header(log.header, "SProg", program, program_line_); });
    logs_data_.complete("STATION_CALLSIGN or OPERATOR", "MY_GRIDSQUARE");
    logs_ += logs_data_.hand_over(sink_, records_sink_);
}

}  // namespace qrb::edi
