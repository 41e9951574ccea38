// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/profile.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "crosscheck/batches.h"
#include "crosscheck/exchange.h"
#include "edi/editime.h"
#include "text/ascii.h"
#include "text/whole.h"

namespace qrb::crosscheck {

namespace {

// Partners' clocks differ from each other by a minute or two, each way:
// offsets this close are one offset.
constexpr long clock_slack = 4;

// A serial as a number, or -1 when it holds no digits (or too many).
long serial_value(std::string_view serial) {
    const std::string_view digits = serial_number(serial);
    if (digits.empty() || digits.size() > 9) return -1;
    long value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return text::is_digit(c); });
}

// A report field holding a report of `digits` digits and a serial after it,
// where the serial field is empty: the serial, else "".
std::string_view serial_in_report(std::string_view report, std::string_view serial, std::size_t digits) {
    if (!serial.empty() || report.size() <= digits || !all_digits(report)) return {};
    return report.substr(digits);
}

// The positions of a longest strictly rising run of values, not
// necessarily adjacent (patience sorting, with the predecessors kept).
std::vector<std::size_t> longest_rise(const std::vector<long>& values) {
    std::vector<std::size_t> tails, before(values.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto place = std::lower_bound(tails.begin(), tails.end(), values[i],
                                            [&](std::size_t t, long v) { return values[t] < v; });
        if (place != tails.begin()) before[i] = *(place - 1);
        if (place == tails.end())
            tails.push_back(i);
        else
            *place = i;
    }
    std::vector<std::size_t> rise;
    for (std::size_t i = tails.empty() ? values.size() : tails.back(); i != values.size(); i = before[i])
        rise.push_back(i);
    std::reverse(rise.begin(), rise.end());
    return rise;
}

// Whether `found` of `from` is evidence enough: a majority, and at least `least`.
bool enough(std::size_t found, std::size_t from, int least) {
    return found * 2 > from && found >= static_cast<std::size_t>(least);
}

std::string count_text(std::size_t found, std::size_t from) {
    return std::to_string(found) + " of " + std::to_string(from);
}

}  // namespace

Profiles::Profiles(const Matching& matching)
    : matching_(matching),
      logs_(matching.logs().size()),
      marks_(matching.qso_count(), 0),
      numbers_(matching.qso_count()),
      linked_(matching.logs().size(), 0),
      on_time_(matching.logs().size(), 0) {
    const std::size_t count = logs_.size();
    const std::size_t workers = matching.worker_count();
    // First what each log holds on its own (the report field, how many of
    // its records its partners' times agree with), then what is read
    // against its partners' findings.
    share_out(0, count, workers, [&](std::size_t l, std::size_t /*worker*/) {
        const std::vector<std::uint32_t> records = matched(l);
        linked_[l] = static_cast<std::uint32_t>(records.size());
        for (const std::uint32_t at : records) on_time_[l] += matching_.link_of(at).kind != Link::late ? 1U : 0U;
        if (!matching_.logs()[l].profiled) {
            number(l);
            return;
        }
        if (records.size() < static_cast<std::size_t>(matching_.settings().profile_qsos)) {
            add_note(l, "too few matched QSOs to profile (" + std::to_string(records.size()) + ", at least " +
                            std::to_string(matching_.settings().profile_qsos) + " needed): judged QSO by QSO",
                     false);
            number(l);
            return;
        }
        logs_[l].drawn = true;
        read_report_field(l, records);
        number(l);
    });
    share_out(0, count, workers, [&](std::size_t l, std::size_t /*worker*/) {
        if (!logs_[l].drawn) return;
        const std::vector<std::uint32_t> records = matched(l);
        read_swapped(l, records);
        read_clock(l, records);
    });
    share_out(0, count, workers, [&](std::size_t l, std::size_t /*worker*/) {
        if (logs_[l].renumbered) read_sequence(l, matched(l));
    });
}

std::optional<long> Profiles::clock_off(std::uint32_t at) const {
    if ((marks_[at] & clock_mark) == 0) return std::nullopt;
    return logs_[static_cast<std::size_t>(matching_.log_of(at))].clock;
}

Exchange Profiles::read(std::uint32_t at, bool swapped) const {
    const CheckQso& qso = matching_.qso_at(at);
    const LogProfile& profile = logs_[static_cast<std::size_t>(matching_.log_of(at))];
    Exchange x{qso.sent_rst(), qso.sent_serial(), qso.received_rst(), qso.received_serial()};
    if (const std::size_t digits = profile.report_digits; digits != 0) {
        if (const std::string_view serial = serial_in_report(x.sent_rst, x.sent_serial, digits); !serial.empty()) {
            x.sent_serial = serial;
            x.sent_rst = x.sent_rst.substr(0, digits);
        }
        if (const std::string_view serial = serial_in_report(x.received_rst, x.received_serial, digits);
            !serial.empty()) {
            x.received_serial = serial;
            x.received_rst = x.received_rst.substr(0, digits);
        }
    }
    if (swapped && profile.serials == Serials::swapped) std::swap(x.sent_serial, x.received_serial);
    return x;
}

// Log l's numbers, once its report field is read.
void Profiles::number(std::size_t l) {
    const auto serial = [](std::string_view text) {
        const std::string_view digits = serial_number(text);
        if (digits.empty()) return Numbers::none;
        return digits.size() <= 4 ? static_cast<std::int16_t>(serial_value(digits)) : Numbers::unfit;
    };
    constexpr int most = std::numeric_limits<std::int16_t>::max();
    for (std::uint32_t at = matching_.offset(l); at != matching_.offset(l + 1); ++at) {
        const Exchange x = read(at, false);
        Numbers& n = numbers_[at];
        n.sent_serial = serial(x.sent_serial);
        n.received_serial = serial(x.received_serial);
        if (x.sent_rst.empty()) continue;
        const std::optional<int> report = text::whole_number(x.sent_rst, 0, 1 << 30);
        n.sent_rst = report && *report <= most ? static_cast<std::int16_t>(*report) : Numbers::unfit;
    }
}

std::int16_t Profiles::serial_code(std::uint32_t at, bool sent, bool swapped) const {
    const bool other_column =
        swapped && logs_[static_cast<std::size_t>(matching_.log_of(at))].serials == Serials::swapped;
    const Numbers& n = numbers_[at];
    return sent != other_column ? n.sent_serial : n.received_serial;
}

long Profiles::serial_of(std::uint32_t at, bool sent, bool swapped) const {
    if (const std::int16_t code = serial_code(at, sent, swapped); code != Numbers::unfit) return code;
    const Exchange x = read(at, swapped);
    return serial_value(sent ? x.sent_serial : x.received_serial);
}

bool Profiles::serial_agrees(std::uint32_t mine, std::uint32_t theirs) const {
    const std::int16_t sent = serial_code(theirs, true, true);
    if (sent == Numbers::none) return true;
    const std::int16_t got = serial_code(mine, false, true);
    if (sent >= 0 && got >= 0) return got == sent;
    return crosscheck::serial_agrees(read(mine, true).received_serial, read(theirs, true).sent_serial);
}

bool Profiles::report_agrees(std::uint32_t mine, std::uint32_t theirs) const {
    const std::int16_t sent = numbers_[theirs].sent_rst;
    if (sent == Numbers::none) return true;
    const std::string_view got = read(mine, false).received_rst;
    if (sent >= 0)
        if (const std::optional<int> report = text::whole_number(got, 0, 1 << 30)) return *report == sent;
    return crosscheck::report_agrees(got, read(theirs, false).sent_rst);
}

// Log l's records paired with a partner's, by time.
std::vector<std::uint32_t> Profiles::matched(std::size_t l) const {
    std::vector<std::uint32_t> records;
    const std::uint32_t first = matching_.offset(l), last = matching_.offset(l + 1);
    for (std::uint32_t at = first; at != last; ++at)
        if (matching_.link_of(at).kind != Link::none) records.push_back(at);
    std::stable_sort(records.begin(), records.end(), [&](std::uint32_t a, std::uint32_t b) {
        return *matching_.qso_at(a).minute < *matching_.qso_at(b).minute;
    });
    return records;
}

void Profiles::add_note(std::size_t l, const std::string& text, bool found) {
    ProfileNote& note = logs_[l].note;
    note.text += (note.text.empty() ? "" : "; ") + text;
    note.found = note.found || found;
}

// A serial in the report field, where the serial field is empty: read so
// when the partners' serials agree with it, after a report of two digits
// (59) or three (599).
void Profiles::read_report_field(std::size_t l, const std::vector<std::uint32_t>& records) {
    // Most logs hold no such record: their partners are not read for it.
    std::size_t written = 0;
    for (const std::uint32_t at : records) {
        const CheckQso& qso = matching_.qso_at(at);
        written += !serial_in_report(qso.received_rst(), qso.received_serial(), 2).empty() ||
                   !serial_in_report(qso.sent_rst(), qso.sent_serial(), 2).empty();
    }
    if (!enough(written, records.size(), matching_.settings().profile_qsos)) return;
    for (const std::size_t digits : {std::size_t{2}, std::size_t{3}}) {
        std::size_t agree = 0;
        for (const std::uint32_t at : records) {
            const CheckQso& mine = matching_.qso_at(at);
            const CheckQso& theirs = matching_.qso_at(matching_.link_of(at).at);
            const std::string_view got = serial_in_report(mine.received_rst(), mine.received_serial(), digits);
            const std::string_view gave = serial_in_report(mine.sent_rst(), mine.sent_serial(), digits);
            const bool received = !got.empty() && serial_value(got) == serial_value(theirs.sent_serial()) &&
                                  serial_value(got) >= 0;
            const bool sent = !gave.empty() && serial_value(gave) == serial_value(theirs.received_serial()) &&
                              serial_value(gave) >= 0;
            agree += received || sent ? 1 : 0;
        }
        if (enough(agree, records.size(), matching_.settings().profile_qsos)) {
            logs_[l].report_digits = static_cast<std::uint8_t>(digits);
            add_note(l, "serials are written in the report field in " + count_text(agree, records.size()) +
                            " records: read so");
            return;
        }
    }
}

// What the log sent against what its partners received: both columns
// swapped.
void Profiles::read_swapped(std::size_t l, const std::vector<std::uint32_t>& records) {
    std::size_t judged = 0, straight = 0, swapped = 0;
    constexpr std::size_t ahead = 8;  // the partners' numbers asked for ahead
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i + ahead < records.size()) prefetch(matching_.link_of(records[i + ahead]).at);
        const std::uint32_t at = records[i];
        const std::uint32_t partner = matching_.link_of(at).at;
        const long sent = serial_of(at, true, false), got = serial_of(partner, false, false);
        if (sent < 0 || got < 0) continue;
        ++judged;
        // Swapped where both columns hold the other's. Serials counted
        // alike in time often agree by chance: such a record reads alike
        // either way, and counts for both.
        straight += sent == got ? 1 : 0;
        swapped += serial_of(at, false, false) == got && sent == serial_of(partner, true, false) ? 1 : 0;
    }
    const int least = matching_.settings().profile_qsos;
    if (swapped > straight && enough(swapped, judged, least)) {
        logs_[l].serials = Serials::swapped;
        add_note(l, "sent and received serials are swapped in " + count_text(swapped, judged) +
                        " records: read swapped");
    } else if (!enough(straight, judged, 1) && judged >= static_cast<std::size_t>(least)) {
        // Renumbered, perhaps: read_sequence decides, once every log's
        // columns are known.
        logs_[l].renumbered = true;
    }
}

// What the log sent against what its partners received, as their profiles
// read them: a sequence rising in time that is not the one it wrote.
void Profiles::read_sequence(std::size_t l, const std::vector<std::uint32_t>& records) {
    std::size_t judged = 0, straight = 0;
    std::vector<long> received;       // what the partners received, by time
    std::vector<std::uint32_t> from;  // and from which record
    for (const std::uint32_t at : records) {
        const long sent = serial_of(at, true, false);
        const long got = serial_of(matching_.link_of(at).at, false, true);
        if (sent < 0 || got < 0) continue;
        ++judged;
        straight += sent == got ? 1 : 0;
        received.push_back(got);
        from.push_back(at);
    }
    if (enough(straight, judged, 1)) return;
    const std::vector<std::size_t> rise = longest_rise(received);
    if (!enough(rise.size(), judged, matching_.settings().profile_qsos)) return;
    for (const std::size_t i : rise) marks_[from[i]] |= sequence_mark;
    add_note(l, "its partners received serials rising in time in " + count_text(rise.size(), judged) +
                    " records, not those sent (" + std::to_string(received[rise.front()]) + " where it wrote " +
                    std::string(serial_number(matching_.qso_at(from[rise.front()]).sent_serial())) +
                    "): judged by what they received");
}

// A clock off by one offset from some record on (in the log's order, as a
// clock is reset at one QSO), against partner logs whose own clocks agree
// with their other partners'.
void Profiles::read_clock(std::size_t l, const std::vector<std::uint32_t>& by_time) {
    std::vector<std::uint32_t> records = by_time;
    std::sort(records.begin(), records.end());
    struct Off {
        long minutes;  // this record's time minus its partner's
        int partner;   // the partner's log
        bool trusted;  // that log's clock agrees with its other partners'
    };
    std::vector<int> partners;
    partners.reserve(records.size());
    // The partners' records lie anywhere in the contest: asked for a few
    // records ahead, their logs first, then the records.
    constexpr std::size_t ahead = 8;
    const auto partner_of = [&](std::size_t i) { return matching_.link_of(records[i]).at; };
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i + ahead < records.size()) matching_.prefetch(partner_of(i + ahead));
        partners.push_back(matching_.log_of(partner_of(i)));
    }
    std::vector<int> sorted = partners;
    std::sort(sorted.begin(), sorted.end());
    const auto with_this = [&](int p) {
        return static_cast<std::uint32_t>(std::upper_bound(sorted.begin(), sorted.end(), p) -
                                          std::lower_bound(sorted.begin(), sorted.end(), p));
    };
    std::vector<Off> offs;
    offs.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i + ahead < records.size()) __builtin_prefetch(&matching_.qso_at(partner_of(i + ahead)));
        const int p = partners[i];
        const long minutes =
            *matching_.qso_at(records[i]).minute - *matching_.qso_at(matching_.link_of(records[i]).at).minute;
        const auto pl = static_cast<std::size_t>(p);
        offs.push_back({minutes, p, 2 * on_time_[pl] > linked_[pl] - std::min(linked_[pl], with_this(p))});
    }
    const CrossCheckSettings& settings = matching_.settings();
    const auto off_by = [&](const Off& o, long offset) { return std::labs(o.minutes - offset) <= clock_slack; };
    for (std::size_t start = 0; start < offs.size(); ++start) {
        const Off& first = offs[start];
        if (!first.trusted || std::labs(first.minutes) <= settings.window) continue;
        if (start > 0 && off_by(offs[start - 1], first.minutes)) continue;  // within a stretch already tried
        // The offset: the middle of those near this one from here on.
        std::vector<long> near;
        for (std::size_t i = start; i < offs.size(); ++i)
            if (offs[i].trusted && std::labs(offs[i].minutes - first.minutes) <= 2 * clock_slack)
                near.push_back(offs[i].minutes);
        std::nth_element(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(near.size() / 2), near.end());
        const long offset = near[near.size() / 2];
        std::size_t trusted = 0, agree = 0;
        std::vector<int> logs;
        for (std::size_t i = start; i < offs.size(); ++i) {
            if (!offs[i].trusted) continue;
            ++trusted;
            if (!off_by(offs[i], offset)) continue;
            ++agree;
            logs.push_back(offs[i].partner);
        }
        std::sort(logs.begin(), logs.end());
        logs.erase(std::unique(logs.begin(), logs.end()), logs.end());
        if (!enough(agree, trusted, settings.profile_qsos) ||
            logs.size() < static_cast<std::size_t>(settings.profile_logs))
            continue;
        logs_[l].clock = offset;
        for (std::size_t i = start; i < offs.size(); ++i)
            if (off_by(offs[i], offset)) marks_[records[i]] |= clock_mark;
        const std::string when = edi::edi_when(*matching_.qso_at(records[start]).minute);
        add_note(l, "times are " + std::to_string(std::labs(offset)) + " minutes " + (offset > 0 ? "late" : "early") +
                        " from " + when + " on, against " + std::to_string(logs.size()) + " logs (" +
                        count_text(agree, trusted) + " records): " +
                        (settings.clock == ClockRule::correct ? "corrected" : "its QSOs there are time-mismatch"));
        return;
    }
}

}  // namespace qrb::crosscheck
