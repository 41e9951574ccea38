// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/cabrilloreader.h"

#include <charconv>
#include <utility>
#include <vector>

#include "edi/dupes.h"
#include "edi/editime.h"
#include "edi/logwriters.h"
#include "text/ascii.h"

namespace qrb::edi {

namespace {

// Turns the TAG: value lines of a Cabrillo log into one EdiLog per band. feed() passes over what
// comes before START-OF-LOG:, then gathers header tags in header_ and sends QSO: lines to
// qso_line(), which adds each QSO it accepts to its band's log in logs_data_. finish() completes
// those logs with the header, section and claimed score and hands them over; nothing reaches the
// sinks before that. As set_header() keeps the first value of a key, the tags in header_ are
// copied to a log before the QSO line's own call and locator, and the station defaults come last.
constexpr std::size_t most_words = 16;  // of a QSO line; more are not looked at

std::string_view trim(std::string_view text) {
    while (!text.empty() && text::is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && text::is_space(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    // The test lets one word more than most_words through, so a line that is too long shows 17
    // words and is not mistaken for one of 16. The count in qso_line()'s message therefore stops
    // at 17.
    while (at < text.size() && out.size() <= most_words) {
        while (at < text.size() && text::is_space(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !text::is_space(text[end])) ++end;
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// A word the writer put for an empty field.
std::string value_of(std::string_view word) { return word == "-" ? std::string() : std::string(word); }

}  // namespace

bool is_cabrillo_start(std::string_view line) { return text::starts_ignoring_case(trim(line), "START-OF-LOG:"); }

CabrilloReader::CabrilloReader(EdiReader::Sink sink, EdiReader::RecordSink records, EdiLimits limits,
                               const StationDefaults& defaults)
    : sink_(std::move(sink)), records_sink_(std::move(records)), logs_data_(defaults, limits) {}

void CabrilloReader::skip(long number, std::string why) { logs_data_.problem(0, number, std::move(why) + "; skipped", true); }

void CabrilloReader::feed(std::string_view raw, long number) {
    const std::string_view line = trim(raw);
    if (line.empty()) return;
    const std::size_t colon = line.find(':');
    const std::string tag = text::uppercase(trim(line.substr(0, colon)));
    const std::string_view value = colon == std::string_view::npos ? std::string_view() : trim(line.substr(colon + 1));
    if (!started_) {
        if (tag == "START-OF-LOG") started_ = true;
        return;  // a mail header before the log
    }
    if (ended_) {
        if (tag == "QSO") logs_data_.problem(0, number, "a QSO: line after END-OF-LOG:; skipped", true);
        return;
    }
    if (colon == std::string_view::npos) {
        logs_data_.problem(0, number, "not a TAG: value line: '" + std::string(line.substr(0, 60)) + "'");
        return;
    }
    const auto header = [&](const char* key) {
        // The same value given again passes without a word; only a different one is reported. An
        // empty first value does not take the key, since set_header() ignores it.
        if (const EdiField* earlier = header_.find(key); earlier && earlier->value != value)
            logs_data_.problem(0, number, tag + ": is given again; the first, '" + earlier->value + "', counts");
        set_header(header_, key, value, number);
    };
    if (tag == "QSO") {
        qso_line(value, number);
    } else if (tag == "X-QSO") {
        // A QSO the entrant does not claim: not read, as the format says.
    } else if (tag == "END-OF-LOG") {
        ended_ = true;
    } else if (tag == "CALLSIGN") {
        header("PCall");
    } else if (tag == "GRID-LOCATOR") {
        header("PWWLo");
    } else if (tag == "CONTEST") {
        header("TName");
    } else if (tag == "X-QRBTALLY-SECTION") {
        header("PSect");
    } else if (tag == "X-QRBTALLY-TDATE") {
        header("TDate");
    } else if (tag == "OPERATORS") {
        header("MOpe1");
    } else if (tag == "CLUB") {
        header("PClub");
    } else if (tag == "CREATED-BY") {
        header("SProg");
    } else if (tag == "CLAIMED-SCORE") {
        // Unlike the header keys, the last CLAIMED-SCORE: line counts. It is held back because its
        // key depends on how many bands the file turns out to have.
        claimed_ = value;
        claimed_line_ = number;
    } else if (tag == "CATEGORY-OPERATOR") {
        operator_category_ = text::uppercase(value);
    } else if (tag == "CATEGORY-POWER") {
        power_category_ = text::uppercase(value);
    }
}

void CabrilloReader::qso_line(std::string_view rest, long number) {
    const std::vector<std::string_view> w = words(rest);
    // freq mode date time mycall, then the exchange sent, the call, the
    // exchange received, perhaps a transmitter number.
    std::size_t exchange = 0;
    // exchange is the number of words in each exchange. Five words lead the line, so 5 + 3 + 1 + 3
    // makes 12 with reports and serials and 5 + 1 + 1 + 1 makes 8 with locators alone; a
    // transmitter number adds one to either.
    if (w.size() == 12 || w.size() == 13)
        exchange = 3;
    else if (w.size() == 8 || w.size() == 9)
        exchange = 1;
    if (exchange == 0) {
        logs_data_.problem(0, number, "a QSO: line of " + std::to_string(w.size()) +
                                          " words: neither frequency, mode, date, time, call, report, serial, "
                                          "locator, call, report, serial, locator nor the same with locators "
                                          "alone; skipped",
                           true);
        return;
    }
    const int band = cabrillo_band_mhz(w[0]);
    if (band == 0) {
        logs_data_.problem(0, number, "the frequency '" + std::string(w[0]) +
                                          "' is no VHF, UHF or microwave band; skipped", true);
        return;
    }
    // The call follows the five leading words and the exchange sent: w[8] in the long form, w[6]
    // in the short. The locators are the last word of each exchange, so the one received is w[11]
    // or w[7] and the one sent w[7] or w[5].
    const std::string call = value_of(w[5 + exchange]);
    if (call.empty()) {
        logs_data_.problem(band, number, "a QSO: line without a call; skipped", true);
        return;
    }
    // The last test that can refuse the line, so one skipped above uses up no room.
    if (!logs_data_.room(number)) return;
    EdiLog& log = logs_data_.of_band(band, number);
    EdiQso qso;
    qso.line = number;
    std::string date;
    // "2024-05-04" becomes "20240504" here and "240504" in edi_date().
    for (const char c : w[2])
        if (c != '-') date += c;
    qso.date = edi_date(date);
    qso.time = value_of(w[3]);
    qso.mode = edi_mode_code(w[1]);
    qso.call = call;
    if (exchange == 3) {
        qso.sent_rst = value_of(w[5]);
        qso.sent_serial = value_of(w[6]);
        qso.received_rst = value_of(w[9]);
        qso.received_serial = value_of(w[10]);
    }
    qso.locator = value_of(w[5 + exchange + exchange]);
    qso.error = is_error_mark(qso.call);
    // The hyphens are checked in the word itself, since date has lost them and "2024-0504" would
    // look the same there. The length comes first so that the two indexes exist. A QSO that fails
    // is kept, with a problem.
    qso.good_time = w[2].size() == 10 && w[2][4] == '-' && w[2][7] == '-' && edi_minute(qso.date, qso.time).has_value();
    if (!qso.good_time)
        logs_data_.problem(band, number, "date and time '" + std::string(w[2]) + " " + std::string(w[3]) +
                                             "' are not YYYY-MM-DD HHMM");
    const std::string my_call = value_of(w[4]);
    if (const EdiField* known = header_.find("PCall"); known && !text::same_ignoring_case(known->value, my_call))
        logs_data_.problem(band, number, "the call sent, " + my_call + ", is not CALLSIGN: " + known->value);
    // Repeated at each QSO because a band's log may start at any line and tags may still come
    // between QSO lines; keys already set are left alone. Done before the two calls below, so
    // CALLSIGN: and GRID-LOCATOR: win over the words of the line.
    for (const EdiField& f : header_.fields) set_header(log.header, f.key.c_str(), f.value, f.line);
    set_header(log.header, "PCall", my_call, number);
    set_header(log.header, "PWWLo", value_of(w[4 + exchange]), number);
    log.qsos.push_back(std::move(qso));
}

void CabrilloReader::finish() {
    if (started_ && !ended_) logs_data_.problem(0, 0, "no END-OF-LOG: line: the file is cut short");
    // The section the categories make where the file names none.
    std::string section = operator_category_;
    // "SINGLE-OP" and "LOW" make "SINGLE-OP LOW"; either one alone stands without a blank.
    if (!power_category_.empty()) section += (section.empty() ? "" : " ") + power_category_;
    // Header tags after the first QSO line are the file's too.
    logs_data_.each([&](EdiLog& log, bool only) {
        for (const EdiField& f : header_.fields) set_header(log.header, f.key.c_str(), f.value, f.line);
        // After the header's own PSect and before complete(), so the categories yield to a section
        // the file names but win over the default one.
        set_header(log.header, "PSect", section, 0);
        // A score claimed for several bands is no band's CToSc: each log
        // keeps it whole, for the sum of the bands to be set against it.
        if (only)
            set_header(log.header, "CToSc", claimed_, 0);
        else
            set_header(log.header, "CLAIMED-SCORE", claimed_, claimed_line_);
    });
    logs_data_.complete("CALLSIGN", "GRID-LOCATOR");
    logs_ += logs_data_.hand_over(sink_, records_sink_);
}

}  // namespace qrb::edi
