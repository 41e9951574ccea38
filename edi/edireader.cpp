// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/edireader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "edi/dupes.h"
#include "edi/editime.h"
#include "text/ascii.h"
#include "text/whole.h"

namespace qrb::edi {

namespace {

// Turns lines into EdiLogs with a small state machine: feed() lets a bracketed line open a log or
// move part_ on, and passes any other line to the header or record code that part_ selects. One
// log is open at a time, and starting the next hands over the one before, so finish() must follow
// the last line or the final log never reaches the sink. Problems go to the open log, or wait in
// loose_ until a log opens and takes them. The record limit runs over the whole input, while the
// announced count is checked for each log.
constexpr std::size_t pending_limit = 100;  // KEY=value lines kept before any section

// Returns a view into the caller's text. A carriage return is not among the blanks, so line ends
// must be gone before this.
std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The result stays 0 when no number can be read or it does not fit. The caller passes at most
// eight digits, which an int holds.
int to_int(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A header line: KEY=value with a key of letters and digits.
bool split_header(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    key = trim(line.substr(0, equals));
    // The key may already be set when this returns false, so use key and value only after true.
    // Refusing other characters keeps out prose and records that happen to contain an equals sign.
    if (key.empty() || !std::all_of(key.begin(), key.end(), text::is_letter_or_digit)) return false;
    value = trim(line.substr(equals + 1));
    return true;
}

// The five-character keys of the EDI header ("PBand", "CToSc"): a line of
// one among QSO records starts a new header.
bool looks_header(std::string_view line) {
    std::string_view key, value;
    // A missing semicolon is npos, greater than any position, so a plain value passes.
    // "TDate=20240504;20240505" passes as well: its '=' is at 5 and its ';' at 14.
    return split_header(line, key, value) && key.size() == 5 && line.find(';') > line.find('=');
}

// What a QSO record looks like where none is expected.
bool looks_record(std::string_view line) {
    // Five semicolons are fewer than a full record has, so a truncated record is still recognised
    // and reported.
    return !line.empty() && text::is_digit(line.front()) && std::count(line.begin(), line.end(), ';') >= 5;
}

// A QSO record's fields, trimmed: the fifteen a record has, how many there
// are in all, and whether one beyond the fifteen holds anything. Kept on
// the stack, as a reader of millions of records wants.
struct RecordFields {
    static constexpr std::size_t kept = 15;
    // These are views into the line given to split_fields, valid no longer than that line.
    std::string_view field[kept];
    std::size_t count = 0;
    bool more_filled = false;

    // A short record reads as empty text past its last field, so optional fields need no check of
    // count first.
    std::string_view operator[](std::size_t n) const { return n < kept ? field[n] : std::string_view(); }
};

RecordFields split_fields(std::string_view line) {
    RecordFields fields;
    for (;;) {
        const std::size_t semicolon = line.find(';');
        const std::string_view field = trim(line.substr(0, semicolon));
        // An empty field past the fifteenth raises the count but not more_filled, so a semicolon
        // closing a full record brings no complaint.
        if (fields.count < RecordFields::kept)
            fields.field[fields.count] = field;
        else
            fields.more_filled = fields.more_filled || !field.empty();
        ++fields.count;
        // The test comes after counting because the last field has no semicolon behind it: "a;b"
        // counts 2, "a;b;" counts 3.
        if (semicolon == std::string_view::npos) break;
        line.remove_prefix(semicolon + 1);
    }
    return fields;
}

// The mark must be given in upper case. The field has to be that one letter, so "n" matches 'N'
// but "NN" does not.
bool flagged(std::string_view field, char mark) { return field.size() == 1 && text::upper(field[0]) == mark; }

}  // namespace

std::string value_part(std::string_view value, int part) {
    std::size_t at = 0;
    for (int n = 0; n < part; ++n) {
        at = value.find(';', at);
        if (at == std::string_view::npos) return "";
        ++at;
    }
    // For the last part find() gives npos, and substr() clips the oversized length to the end. In
    // "140;4", part 1 starts at 4 and gives "4"; in "140;" it starts at the very end and gives "".
    return std::string(trim(value.substr(at, value.find(';', at) - at)));
}

// The pointer leads into fields, so adding a field may invalidate it.
const EdiField* EdiHeader::find(std::string_view key) const {
    for (const EdiField& field : fields)
        if (text::same_ignoring_case(field.key, key)) return &field;
    return nullptr;
}

// An absent key and an empty value look the same here; find() tells them apart.
std::string EdiHeader::value(std::string_view key) const {
    const EdiField* field = find(key);
    return field ? field->value : std::string();
}

// Just the beginning is compared, so what follows the word, even a missing bracket, makes no
// difference.
bool is_edi_section(std::string_view line) {
    line = trim(line);
    return text::starts_ignoring_case(line, "[REG1TEST") || text::starts_ignoring_case(line, "[REGITEST");
}

bool is_qso_section(std::string_view line) { return text::starts_ignoring_case(trim(line), "[QSORecords"); }

void add_problem(EdiLog& log, EdiProblem problem, long limit) {
    if (static_cast<long>(log.problems.size()) < limit)
        log.problems.push_back(std::move(problem));
    else
        ++log.unsaid;
}

EdiReader::EdiReader(Sink sink, EdiLimits limits) : sink_(std::move(sink)), limits_(limits) {}

EdiReader::EdiReader(Sink sink, RecordSink records, EdiLimits limits)
    : sink_(std::move(sink)), records_sink_(std::move(records)), limits_(limits) {}

// loose_ is an EdiLog so that problems met before any log come under the same limit.
void EdiReader::problem(long number, std::string text, bool skipped) {
    add_problem(open_ ? log_ : loose_, {number, std::move(text), skipped}, limits_.problems);
}

// The open log must be handed over before log_ is replaced. records_ is left alone, since its
// limit spans all logs of the input, and pending_ too, since feed() may still move it into the new
// header.
void EdiReader::start_log(long number) {
    if (open_) hand_over();
    log_ = EdiLog();
    log_.line = number;
    log_.problems = std::move(loose_.problems);
    log_.unsaid = loose_.unsaid;
    loose_ = EdiLog();
    record_lines_ = 0;
    saw_records_ = false;
    counted_ = false;
    open_ = true;
}

void EdiReader::hand_over() {
    if (!open_) return;
    // Both checks must run while open_ is still true, or their problems would land in loose_ and
    // be passed to the next log.
    if (!saw_records_) problem(log_.line, "this log has no [QSORecords section", false);
    check_count();
    // The checks above report on earlier lines than the problems already gathered, so the order
    // has to be restored; stable keeps problems of one line as they were met.
    std::stable_sort(log_.problems.begin(), log_.problems.end(),
                     [](const EdiProblem& a, const EdiProblem& b) { return a.line < b.line; });
    open_ = false;
    // Raised before the sink runs, so a sink that asks logs() finds this log included.
    ++logs_;
    sink_(std::move(log_));
    log_ = EdiLog();
}

void EdiReader::check_count() {
    // Both [END and hand_over() come here; counted_ keeps a mismatch from being reported twice. A
    // negative count means none was announced.
    if (counted_ || log_.announced < 0) return;
    counted_ = true;
    if (log_.announced != record_lines_)
        problem(announced_line_, "[QSORecords;" + std::to_string(log_.announced) + "] announces " +
                            text::counted(log_.announced, "record") + ", the section holds " +
                            std::to_string(record_lines_), false);
}

void EdiReader::finish() {
    hand_over();
    part_ = Part::before;
}

void EdiReader::header_line(std::string_view line, long number) {
    std::string_view key, value;
    if (!split_header(line, key, value)) {
        if (looks_record(line))
            problem(number, "a QSO record in the header, before [QSORecords; skipped", true);
        else
            problem(number, "not a KEY=value header line: '" + std::string(line) + "'", false);
        return;
    }
    // A repeat with the same value passes this test and is stored again, which changes nothing for
    // find(), as it returns the first.
    if (const EdiField* earlier = log_.header.find(key); earlier && earlier->value != value) {
        if (text::same_ignoring_case(key, "PBand")) {
            // "144 MHz" and "2m" both come out as 144, so that pair is no conflict.
            if (edi_band_mhz(earlier->value) == edi_band_mhz(value)) return;  // the same band written two ways
            log_.several_bands = true;
            problem(number, std::string(key) + "=" + std::string(value) + " after " + earlier->key + "=" +
                                earlier->value + ": one log holds one band",
                    true);
        } else {
            problem(number, std::string(key) + "= is given again; the first, '" + earlier->value + "', counts",
                    false);
        }
        return;
    }
    log_.header.fields.push_back({number, std::string(key), std::string(value)});
}

void EdiReader::record_line(std::string_view line, long number) {
    // Counted before any check, so a record skipped below still agrees with the announced count.
    ++record_lines_;
    // Equality holds just once: the increment below moves records_ past the limit, and later
    // records leave silently at the next test. With a limit of 50000, the record after the 50000th
    // kept one is reported and records_ becomes 50001.
    if (records_ == limits_.records) {
        problem(number, "more than " + std::to_string(limits_.records) +
                            " QSO records in one input: this one and the rest are not read", true);
        ++records_;
    }
    if (records_ > limits_.records) return;
    const RecordFields f = split_fields(line);
    // Fields 11 to 15 are optional; the locator is the tenth and may be empty, but must have its
    // place.
    if (f.count < 10) {
        problem(number, "a QSO record needs at least 10 fields, date to locator; this one has " +
                            std::to_string(f.count) + "; skipped", true);
        return;
    }
    if (f[2].empty()) {
        problem(number, "a QSO record without a call; skipped", true);
        return;
    }
    if (limits_.call_chars > 0 && f[2].size() > limits_.call_chars) {
        problem(number, "a call of " + std::to_string(f[2].size()) + " characters, longer than any call; skipped",
                true);
        return;
    }
    EdiQso qso;
    qso.line = number;
    qso.date = f[0];
    qso.time = f[1];
    qso.call = f[2];
    qso.mode = f[3];
    qso.sent_rst = f[4];
    qso.sent_serial = f[5];
    qso.received_rst = f[6];
    qso.received_serial = f[7];
    qso.exchange = f[8];
    qso.locator = f[9];
    qso.claimed_text = f[10];
    qso.new_exchange = flagged(f[11], 'N');
    qso.new_locator = flagged(f[12], 'N');
    qso.new_dxcc = flagged(f[13], 'N');
    qso.dupe = flagged(f[14], 'D');
    qso.error = is_error_mark(qso.call);
    // A bad date or time is flagged, yet the record is kept, so users of the time must look at
    // good_time.
    qso.good_time = edi_minute(qso.date, qso.time).has_value();
    if (!qso.good_time)
        problem(number, "date and time '" + qso.date + ";" + qso.time + "' are not YYMMDD;HHMM or YYYYMMDD;HHMM", false);
    if (!qso.claimed_text.empty()) {
        long points = 0;
        const char* end = qso.claimed_text.data() + qso.claimed_text.size();
        const auto [stop, ec] = std::from_chars(qso.claimed_text.data(), end, points);
        // The whole text must be used up: "12" is taken, "12.5" stops at the point, and "-3" fails
        // the sign test. Too large a number sets ec. In these cases claimed stays unset and the
        // record is still kept.
        if (ec == std::errc() && stop == end && points >= 0)
            qso.claimed = points;
        else
            problem(number, "QSO points '" + qso.claimed_text + "' are not a whole number", false);
    }
    if (f.more_filled)
        problem(number, "more than 15 fields in a QSO record; the rest is not read", false);
    // The record sink gets a reference to a local, good only during the call; it must copy what it
    // wants to keep.
    if (records_sink_)
        records_sink_(qso);
    else
        log_.qsos.push_back(std::move(qso));
    // Reached by kept records alone, so skipped ones do not use up the limit.
    ++records_;
}

void EdiReader::skip(long number, std::string why) {
    // An unreadable line among the records still counts as one, or the announced count would seem
    // wrong.
    if (open_ && part_ == Part::records) ++record_lines_;
    problem(number, std::move(why) + "; skipped", true);
}

void EdiReader::feed(std::string_view raw, long number) {
    const std::string_view line = trim(raw);
    if (line.empty()) return;
    if (line.front() == '[') {
        if (is_edi_section(line)) {
            start_log(number);
            part_ = Part::header;
        } else if (is_qso_section(line)) {
            // After [END a records line cannot belong to the closed log, so it starts another.
            if (!open_ || part_ == Part::ended) {
                // Must be worked out before start_log(), which sets open_. The header is moved in
                // afterwards, because start_log() clears log_.
                const bool from_above = !open_ && !pending_.fields.empty();
                start_log(number);
                if (from_above) log_.header = std::move(pending_);
                problem(number, from_above ? "no [REG1TEST;1] line: the header is taken from the lines above"
                                          : "a log without a header: no [REG1TEST;1] line before it",
                        false);
            } else if (saw_records_) {
                problem(number, "a second [QSORecords section in one log", false);
            }
            // Lines gathered before this section must not become the header of a later log.
            pending_ = EdiHeader();
            // start_log() has cleared saw_records_, so this holds for the first records section of
            // each log; a second one does not change the announced count.
            if (!saw_records_) {
                const std::size_t semicolon = line.find(';');
                if (semicolon != std::string_view::npos) {
                    // For "[QSORecords;140]" the semicolon is at 11 and the bracket at 15, so 15 -
                    // 11 - 1 = 3 characters are taken. Without a bracket the length wraps to a
                    // huge value and substr() takes the rest.
                    const std::string_view count = trim(line.substr(semicolon + 1, line.find(']') - semicolon - 1));
                    // Eight digits are far past any log; a longer count is
                    // said, not read into a number it would overflow.
                    if (count.size() > 8 && text::all_digits(count))
                        problem(number, "[QSORecords; announces a count of " + std::to_string(count.size()) +
                                            " digits, more records than any log holds",
                                false);
                    // A count that is not all digits leaves announced at -1, and no comparison is
                    // made.
                    if (!count.empty() && count.size() < 9 && text::all_digits(count)) {
                        log_.announced = to_int(count);
                        announced_line_ = number;
                        // Room for what is announced, as far as a real log goes: a
                        // count made up to fill memory gets no more.
                        if (!records_sink_)
                            log_.qsos.reserve(static_cast<std::size_t>(std::min(log_.announced, 4096L)));
                    }
                }
            }
            saw_records_ = true;
            part_ = Part::records;
        } else if (!open_) {
            // Sections before any log section belong to no log.
        } else if (text::starts_ignoring_case(line, "[END")) {
            check_count();
            // The log stays open until the next one starts or finish() is called, so problems on
            // lines after [END still go to it.
            log_.ended = true;
            part_ = Part::ended;
        } else if (text::starts_ignoring_case(line, "[Remarks")) {
            part_ = Part::remarks;
        } else {
            part_ = Part::other;
        }
        return;
    }
    switch (part_) {
    case Part::before: {
        std::string_view key, value;
        if (split_header(line, key, value)) {
            // Past the limit the earliest lines are kept and later ones dropped, which bounds the
            // memory a long text without sections can take.
            if (pending_.fields.size() < pending_limit)
                pending_.fields.push_back({number, std::string(key), std::string(value)});
        } else if (looks_record(line)) {
            problem(number, "a QSO record before any [REG1TEST;1] or [QSORecords line; skipped", true);
        }
        return;  // mail headers and other words before the log are passed over
    }
    case Part::header:
        header_line(line, number);
        return;
    case Part::remarks:
    case Part::other:
        if (looks_record(line)) problem(number, "a QSO record outside a [QSORecords section; skipped", true);
        return;
    case Part::records:
    case Part::ended:
        // Tested before the record cases, or the header of a following log would be reported as a
        // broken record. start_log() comes first so that the problem and the line itself belong to
        // the new log.
        if (looks_header(line)) {
            start_log(number);
            problem(number, "a header line after QSO records: a new log starts here, without [REG1TEST;1]", false);
            part_ = Part::header;
            header_line(line, number);
        } else if (part_ == Part::records) {
            // Any other line here is treated as a record, so stray text is reported for having too
            // few fields.
            record_line(line, number);
        } else if (looks_record(line)) {
            problem(number, "a QSO record after [END;]; skipped", true);
        }
        return;
    }
}

// The loop ends on the first result that is not a line, and that result is returned so the caller
// can tell the end of input from a failure.
LineReader::Got feed_lines(LineReader& in, EdiReader& reader) {
    std::string_view line;
    LineReader::Got got;
    while ((got = in.next(line)) == LineReader::Got::line) {
        if (in.cut())
            reader.skip(in.number(), too_long_line(in));
        else
            reader.feed(line, in.number());
    }
    return got;
}

int edi_band_mhz(std::string_view value) {
    std::string text;
    for (const char c : value)
        if (c != ' ' && c != '\t') text += text::upper(c == ',' ? '.' : c);
    // A number, whole or with a decimal point or comma.
    std::size_t n = 0;
    while (n < text.size() && (text::is_digit(text[n]) || text[n] == '.')) ++n;
    if (n == 0) return 0;
    const std::string_view unit = std::string_view(text).substr(n);
    double amount = 0;
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + n, amount);
    // The number must use all n characters; "1.2.3" stops at the second point and names no band.
    if (ec != std::errc() || stop != text.data() + n) return 0;

    struct Wave {
        // Wavelengths are whole tenths of a millimetre so they can be compared exactly: 2 m is
        // 20000, 1.2 cm is 120.
        long tenths_mm;
        int mhz;
    };
    static constexpr Wave waves[] = {{60000, 50},  {40000, 70},  {20000, 144},   {7000, 432},     {2300, 1296},
                                     {1300, 2320}, {900, 3400},  {600, 5760},    {300, 10368},    {120, 24048},
                                     {60, 47088},  {40, 76032},  {25, 122250},   {20, 134000},    {12, 241000}};
    // Tenths of a millimetre in one unit; 0 means the unit is no wavelength, and the value is then
    // tried as a frequency.
    const double to_mm10 = unit == "M" ? 10000 : unit == "CM" ? 100 : unit == "MM" ? 10 : 0;
    if (to_mm10 > 0) {
        // Rounding removes floating-point error before the exact match. "70cm" gives 70 * 100 =
        // 7000, which is 432.
        const long length = std::lround(amount * to_mm10);
        for (const Wave& w : waves)
            if (w.tenths_mm == length) return w.mhz;
        // A wavelength has to match the table exactly: "2.1m" gives 21000 and no band.
        return 0;
    }
    double mhz = 0;
    // A bare number is taken as MHz, so "145" falls in 144 to 148 and gives 144, while a bare
    // "1.3" matches nothing.
    if (unit.empty() || unit == "MHZ")
        mhz = amount;
    else if (unit == "GHZ")
        mhz = amount * 1000;
    else
        return 0;
    struct Range {
        double low, high;
        int mhz;
    };
    static constexpr Range ranges[] = {
        {50, 54, 50},          {70, 71, 70},          {144, 148, 144},          {430, 440, 432},
        {1200, 1300, 1296},    {2300, 2450, 2320},    {3300, 3500, 3400},       {5650, 5850, 5760},
        {10000, 10500, 10368}, {24000, 24250, 24048}, {47000, 47200, 47088},    {75500, 81000, 76032},
        {122000, 123000, 122250}, {134000, 141000, 134000}, {241000, 250000, 241000}};
    // Both ends belong to a range, which "1.3GHz" needs: it becomes 1300, the top of the range for
    // 1296. The ranges do not overlap, so their order does not affect the result.
    for (const Range& r : ranges)
        if (mhz >= r.low && mhz <= r.high) return r.mhz;
    return 0;
}

}  // namespace qrb::edi
