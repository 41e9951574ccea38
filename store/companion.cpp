// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/companion.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/faults.h"
#include "record/limits.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::store {

namespace {

// Writes, reads and checks the text file of contact details kept beside a data file.
// companion_bytes builds the text from settings_lines and contact_line; take_details walks it back
// in the same order with next_line and read_contact_line. Details reach the contest only once the
// end line has matched, so a refused file leaves every one of them forgotten. load_details ties
// this to the disk and turns the outcome into a DetailsRead.
constexpr std::string_view first_line = "qrbtally contacts 1";
// Far beyond a whole contest's lines (2000 of under 100 bytes): a bigger
// file is not one, and is not read into memory whole.
constexpr size_t longest_companion = 1u << 20;
// The longest distance on the earth, and so the most points of a contact.
constexpr int32_t farthest_km = 20100;

// The writer escapes by this test and the reader refuses by it, so both change together. A blank
// let through here would break the split of a line into its parts.
bool escaped_byte(unsigned char byte) { return byte <= ' ' || byte >= 0x7F || byte == '%'; }

void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (escaped_byte(static_cast<unsigned char>(c))) {
            out.push_back('%');
            text::append_hex(out, static_cast<unsigned char>(c));
        } else {
            out.push_back(c);
        }
    }
}

// Lower-case a to f give -1, so %E9 is read and %e9 is refused.
int hex_value(char c) {
    if (text::is_digit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The leading "=" keeps the part from being empty: "=" alone is an empty callsign, while an empty
// part gives nothing.
std::optional<std::string> unescaped_call(std::string_view token) {
    if (token.empty() || token.front() != '=') return std::nullopt;
    std::string call;
    for (size_t i = 1; i < token.size(); ++i) {
        const auto byte = static_cast<unsigned char>(token[i]);
        if (byte != '%') {
            if (escaped_byte(byte)) return std::nullopt;
            call.push_back(token[i]);
            continue;
        }
        // Both hex digits must lie inside the token. In "=A%2" the "%" is at 2 and the size is 4,
        // so 2 + 2 >= 4 refuses it before token[i + 2] is read.
        if (i + 2 >= token.size()) return std::nullopt;
        const int high = hex_value(token[i + 1]);
        const int low = hex_value(token[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const auto value = static_cast<unsigned char>(high * 16 + low);
        // %41 stands for "A", which the writer leaves plain, so it is refused; %20 for the blank
        // passes.
        if (!escaped_byte(value)) return std::nullopt;  // one spelling only
        call.push_back(static_cast<char>(value));
        i += 2;
    }
    if (call.size() > 4096) return std::nullopt;
    return call;
}

// A blank at either end or two in a row give an empty part instead of being skipped, so the
// callers' checks see it. The parts are views into line and must not outlive its bytes.
std::vector<std::string_view> split_blanks(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t blank = line.find(' ', start);
        parts.push_back(line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) return parts;
        start = blank + 1;
    }
}

// A whole number of plain digits (no sign, no leading zero but for 0 itself).
std::optional<int64_t> plain_number(std::string_view text, int64_t highest) {
    // At most 12 digits keep the sum below well inside int64_t, so it cannot overflow before it is
    // compared with highest.
    if (text.empty() || text.size() > 12 || !text::all_digits(text) || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    if (value > highest) return std::nullopt;
    return value;
}

std::string utc_text(int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::optional<int64_t> utc_seconds(std::string_view text) {
    // 2027-01-04T19:15:02Z
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    // Anything but digits gives -1, which the range test below refuses: the year becomes -1901 and
    // the month -2. Four digits at most keep stoi in range.
    const auto field = [&](size_t at, size_t length) -> int {
        const std::string_view digits = text.substr(at, length);
        return text::all_digits(digits) ? std::stoi(std::string(digits)) : -1;
    };
    std::tm utc{};
    utc.tm_year = field(0, 4) - 1900;
    utc.tm_mon = field(5, 2) - 1;
    utc.tm_mday = field(8, 2);
    utc.tm_hour = field(11, 2);
    utc.tm_min = field(14, 2);
    utc.tm_sec = field(17, 2);
    // A second of 60 passes and timegm carries it, so 19:15:60 is stored as 19:16:00. At 23:59:60
    // the carry changes the day, and the date comparison below refuses it.
    if (utc.tm_year < 70 || utc.tm_mon < 0 || utc.tm_mon > 11 || utc.tm_mday < 1 || utc.tm_mday > 31 ||
        utc.tm_hour < 0 || utc.tm_hour > 23 || utc.tm_min < 0 || utc.tm_min > 59 || utc.tm_sec < 0 || utc.tm_sec > 60)
        return std::nullopt;
    // timegm rewrites utc in place, so the date as read is kept for comparison: 2027-02-30 comes
    // back as 2 March.
    const std::tm asked = utc;
    const int64_t seconds = timegm(&utc);
    // A day past its month's end comes back as another date.
    if (utc.tm_mday != asked.tm_mday || utc.tm_mon != asked.tm_mon) return std::nullopt;
    return seconds;
}

// Checks length and characters only, not whether the locator names a place. Lower case is refused.
bool typed_locator(std::string_view text) {
    if (text == "NIL") return true;
    return text.size() == record::locator_length &&
           std::ranges::all_of(text, [](char c) { return text::is_digit(c) || (c >= 'A' && c <= 'Z'); });
}

// The settings lines of the file, in their order.
std::string settings_lines(const record::Contest& contest) {
    // take_details compares these lines as text with the file's own, so any change of wording
    // makes existing files count as another contest's. It loops over exactly three lines; a line
    // added here needs that count raised.
    std::string lines;
    lines.append("band ").append(std::to_string(contest.band)).append("\n");
    lines.append("rule ").append(std::to_string(contest.scoring)).append("\n");
    lines.append("home =");
    append_escaped(lines, contest.homeloc);
    lines.append("\n");
    return lines;
}

// The next line of the bytes (without its LF), or nothing at their end or
// when the line has no LF (a file cut short).
std::optional<std::string_view> next_line(std::string_view bytes, size_t& pos) {
    if (pos >= bytes.size()) return std::nullopt;
    const size_t end = bytes.find('\n', pos);
    // pos stays where it was when nothing is returned, so a partial last line is never taken as a
    // whole one.
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    return line;
}

}  // namespace

std::string companion_name(std::string_view datafile) { return std::string(datafile) + ".QSO"; }

std::string contact_line(int n, std::string_view call, const record::ContactDetails& details) {
    std::string line = std::to_string(n);
    line.append(" ").append(details.known == 1 ? utc_text(details.counted_at) : std::string("?"));
    line.append(" =");
    append_escaped(line, call);
    // Without details the line ends after the callsign, at three parts; with them it has eight.
    // The locator is added unescaped, so it must hold no blank or line end.
    if (details.known != 1) return line;
    line.append(" ").append(details.locator);
    line.append(" ").append(std::to_string(details.km));
    line.append(" ").append(std::to_string(details.bearing));
    line.append(" ").append(std::to_string(details.points));
    line.append(" ").append(std::to_string(details.dupe));
    return line;
}

std::optional<ContactLine> read_contact_line(std::string_view line) {
    const std::vector<std::string_view> parts = split_blanks(line);
    // Three parts are a contact without details, eight one with them. Any other number is no line
    // of the writer's.
    if (parts.size() != 3 && parts.size() != 8) return std::nullopt;
    ContactLine read;
    const auto n = plain_number(parts[0], record::max_contacts);
    const auto call = unescaped_call(parts[2]);
    if (!n || *n < 1 || !call) return std::nullopt;
    read.n = static_cast<int>(*n);
    read.call = *call;
    if (parts.size() == 3) {
        if (parts[1] != "?") return std::nullopt;
        return read;
    }
    const auto when = utc_seconds(parts[1]);
    const auto km = plain_number(parts[4], farthest_km);
    // 360 is allowed because a bearing such as 359.7 rounds up to it.
    const auto bearing = plain_number(parts[5], 360);
    const auto points = plain_number(parts[6], farthest_km);
    if (!when || !typed_locator(parts[3]) || !km || !bearing || !points || (parts[7] != "0" && parts[7] != "1"))
        return std::nullopt;
    record::ContactDetails& d = read.details;
    d.known = 1;
    d.counted_at = *when;
    d.locator = std::string(parts[3]);
    d.km = static_cast<int32_t>(*km);
    d.bearing = static_cast<int16_t>(*bearing);
    d.points = static_cast<int32_t>(*points);
    d.dupe = parts[7] == "1" ? 1 : 0;
    // A duplicate or "NIL" scores nothing.
    if ((d.dupe == 1 || d.locator == "NIL") && d.points != 0) return std::nullopt;
    return read;
}

// Contacts are numbered from 1, and the count is written both before and after them, so a reader
// can tell a whole file from one cut short.
std::string companion_bytes(const record::Contest& contest, int count) {
    std::string bytes(first_line);
    bytes.append("\n").append(settings_lines(contest));
    bytes.append("count ").append(std::to_string(count)).append("\n");
    for (int n = 1; n <= count; ++n)
        bytes.append(contact_line(n, contest.calltable[n], contest.details[static_cast<size_t>(n)])).append("\n");
    bytes.append("end ").append(std::to_string(count)).append("\n");
    return bytes;
}

// Clears every slot of the table, those beyond qsocount too.
void forget_details(record::Contest& contest) {
    for (record::ContactDetails& d : contest.details) d = record::ContactDetails{};
}

bool details_missing(const record::Contest& contest) {
    // With no contacts the loop does not run and nothing is missing, so an empty contest counts as
    // known.
    for (int n = 1; n <= contest.qsocount; ++n)
        if (contest.details[static_cast<size_t>(n)].known != 1) return true;
    return false;
}

std::string take_details(std::string_view bytes, record::Contest& contest) {
    // Done before any check, so each early return below leaves no details of an earlier contest
    // behind.
    forget_details(contest);
    if (bytes.size() > longest_companion) return "too long";
    size_t pos = 0;
    // An empty file gives no line at all, which compares unequal to the text and is refused here
    // too.
    if (next_line(bytes, pos) != first_line) return "not a contacts file";
    const std::string settings = settings_lines(contest);
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const auto want = next_line(settings, at);
        if (next_line(bytes, pos) != want) return "of another contest";
    }
    const auto count_line = next_line(bytes, pos);
    if (!count_line || count_line->substr(0, 6) != "count ") return "no count";
    const auto count = plain_number(count_line->substr(6), record::max_contacts);
    if (!count || *count < contest.qsocount) return "fewer contacts than the data file";
    // Details are gathered here first and copied only after the end line is checked, so a file
    // damaged near its end changes nothing in the contest.
    std::vector<ContactLine> lines;
    lines.reserve(static_cast<size_t>(contest.qsocount));
    for (int n = 1; n <= *count; ++n) {
        const auto line = next_line(bytes, pos);
        if (!line) return "cut short";
        const auto read = read_contact_line(*line);
        // Lines beyond qsocount must be well formed and in sequence as well, although their
        // details are dropped.
        if (!read || read->n != n) return "a damaged contact line";
        if (n <= contest.qsocount) {
            if (read->call != contest.calltable[n]) return "other callsigns";
            lines.push_back(*read);
        }
    }
    // The end line must repeat the count and be the last bytes of the file; anything after it is
    // refused.
    if (next_line(bytes, pos) != "end " + std::to_string(*count) || pos != bytes.size()) return "cut short";
    for (const ContactLine& line : lines) contest.details[static_cast<size_t>(line.n)] = line.details;
    return "";
}

DetailsRead load_details(record::Contest& contest, platform::Disk& disk) {
    const std::string name = companion_name(contest.datafile);
    std::string bytes;
    // Any disk fault while reading, not just an absent file, counts as missing, and the file is
    // not moved.
    try {
        bytes = disk.read_all(name);
    } catch (const platform::DiskFault&) {
        forget_details(contest);
        return DetailsRead::missing;
    }
    if (!take_details(bytes, contest).empty()) {
        try {
            disk.set_aside(name);
        } catch (const platform::DiskFault&) {
            // Left where it is: the next save replaces it.
        }
        return DetailsRead::set_aside;
    }
    // A file that was taken can still hold "?" lines; one among contacts 1 to qsocount makes the
    // answer missing, while the other contacts keep their details.
    return details_missing(contest) ? DetailsRead::missing : DetailsRead::known;
}

std::string_view details_message(DetailsRead read) {
    switch (read) {
        case DetailsRead::known: return "";
        case DetailsRead::missing: return "Details of earlier QSOs not known";
        case DetailsRead::set_aside: return "Details not known: file set aside";
    }
    return "";
}

}  // namespace qrb::store
