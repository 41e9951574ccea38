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
    // Whether the serial the partner received from this record belongs to
    // the rising sequence its log's partners received, where that log's
    // own sent numbers are not what they received.
    bool in_sequence(std::uint32_t at) const { return (marks_[at] & sequence_mark) != 0; }
    // The minutes the record's own log's clock is off at it (its time minus
    // its partner's), where the profile found that log's clock off there.
    std::optional<long> clock_off(std::uint32_t at) const;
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

    Exchange read(std::uint32_t at, bool swapped) const;
    std::vector<std::uint32_t> matched(std::size_t l) const;
    void read_report_field(std::size_t l, const std::vector<std::uint32_t>& records);
    void read_swapped(std::size_t l, const std::vector<std::uint32_t>& records);
    void read_sequence(std::size_t l, const std::vector<std::uint32_t>& records);
    void read_clock(std::size_t l, const std::vector<std::uint32_t>& by_time);
    void add_note(std::size_t l, const std::string& text, bool found = true);

    const Matching& matching_;
    std::vector<LogProfile> logs_;
    std::vector<std::uint8_t> marks_;  // by QSO
    // By log: its matched records, and those of them within the window.
    std::vector<std::uint32_t> linked_, on_time_;
};

}  // namespace qrb::crosscheck
