// SPDX-License-Identifier: GPL-3.0-or-later
// A profile of every log, drawn from all its partners before any QSO is
// judged, so that a log wrong in one consistent way is read that way and
// its partners, who copied right, are not blamed for it. Over a log's
// matched QSOs (its records paired with a partner's), it looks for:
//  - a serial written in the report field ("59001", the serial empty);
//  - sent and received serials swapped: what the log wrote as received is
//    what its partners received from it;
//  - sent serials renumbered: its partners received a sequence rising in
//    time that is not the one the log wrote (such as a count over bands);
//  - a clock off by a constant from some QSO on (a whole log, or from a
//    reset): its partners' times differ by one offset, against enough
//    independent partner logs whose own clocks agree with their others.
// Each finding needs a majority of the matched QSOs it is drawn from and
// at least profile_qsos of them, so one odd QSO never re-reads a log.
// One more pass over the matching's records, a log at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosscheck/matching.h"

namespace qrb::crosscheck {

// A record's exchange as its log's profile reads it.
struct Exchange {
    std::string_view sent_rst, sent_serial, received_rst, received_serial;
};

class Profiles {
public:
    explicit Profiles(const Matching& matching);

    // The record's exchange: the serial columns swapped back, a serial taken
    // out of the report field, where its log's profile found so.
    Exchange exchange(std::uint32_t at) const { return read(at, true); }
    // Whether the serial logged at `mine` is the one sent at `theirs`, and
    // the report, both as their logs' profiles read them (serial_agrees
    // and report_agrees of the exchanges).
    bool serial_agrees(std::uint32_t mine, std::uint32_t theirs) const;
    bool report_agrees(std::uint32_t mine, std::uint32_t theirs) const;
    // Whether the serial the partner received from this record belongs to
    // the rising sequence its log's partners received, where that log's
    // own sent numbers are not what they received.
    bool in_sequence(std::uint32_t at) const { return (marks_[at] & sequence_mark) != 0; }
    // The minutes the record's own log's clock is off at it (its time minus
    // its partner's), where the profile found that log's clock off there.
    std::optional<long> clock_off(std::uint32_t at) const;
    // Asks for what judging reads of the record at `at` ahead of its use.
    void prefetch(std::uint32_t at) const {
        __builtin_prefetch(&numbers_[at]);
        __builtin_prefetch(&marks_[at]);
    }
    // What log l's profile found, said once for the log.
    const ProfileNote& note(std::size_t l) const { return logs_[l].note; }

private:
    enum class Serials : std::uint8_t { as_written, swapped };
    struct LogProfile {
        Serials serials = Serials::as_written;
        std::uint8_t report_digits = 0;  // a serial in the report field after this many digits; 0 for none
        long clock = 0;                  // the minutes its clock is off where its records are marked
        bool drawn = false;              // enough matched QSOs to draw it from
        bool renumbered = false;         // its sent serials are mostly not what its partners received
        ProfileNote note;
    };
    static constexpr std::uint8_t sequence_mark = 1, clock_mark = 2;
    // A record's serials and sent report as numbers, as its log's profile
    // reads them with the columns as written, made once a record so that
    // a partner's are read without opening its texts: a serial's first
    // run of digits, a report as a whole number. `none` where there is
    // none (no digits; no report sent), `unfit` where it does not fit (or
    // the report is no number): then the texts are read.
    struct Numbers {
        static constexpr std::int16_t none = -1, unfit = -2;
        std::int16_t sent_serial = none, received_serial = none, sent_rst = none;
    };

    Exchange read(std::uint32_t at, bool swapped) const;
    void number(std::size_t l);
    // A serial's number code, the column sent or received, its log's
    // columns swapped back when `swapped`; and its value (-1 for none, or
    // too long).
    std::int16_t serial_code(std::uint32_t at, bool sent, bool swapped) const;
    long serial_of(std::uint32_t at, bool sent, bool swapped) const;
    std::vector<std::uint32_t> matched(std::size_t l) const;
    void read_report_field(std::size_t l, const std::vector<std::uint32_t>& records);
    void read_swapped(std::size_t l, const std::vector<std::uint32_t>& records);
    void read_sequence(std::size_t l, const std::vector<std::uint32_t>& records);
    void read_clock(std::size_t l, const std::vector<std::uint32_t>& by_time);
    void add_note(std::size_t l, const std::string& text, bool found = true);

    const Matching& matching_;
    std::vector<LogProfile> logs_;
    std::vector<std::uint8_t> marks_;  // by QSO
    std::vector<Numbers> numbers_;     // by QSO
    // By log: its matched records, and those of them within the window.
    std::vector<std::uint32_t> linked_, on_time_;
};

}  // namespace qrb::crosscheck
