// SPDX-License-Identifier: GPL-3.0-or-later
// The pair array of a cross-check and its matching: every timed record of
// the contest in one array, sorted so that the records of one pair of
// stations on a band lie together, and the passes that pair them (the
// exact call within the window, busted calls, the exact call outside it).
// The verdicts only read what is made here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "crosscheck/crosscheck.h"
#include "crosscheck/nearcalls.h"
#include "text/ascii.h"

namespace qrb::crosscheck {

// Every timed record of the contest in one array, sorted so that the
// records of one pair of stations on a band lie together: first those of
// the station with the lower id, by time, then those of the other. Pairing
// is then a walk along the array (a sort-merge join), and the records a
// station holds of another are one binary search away.
// Packed to 4 bytes, so that a record costs 20 bytes and not 24: the
// array holds every timed record of the contest.
#pragma pack(push, 4)
struct PairRecord {
    std::uint64_t key = 0;  // band, lower station, higher station, side (see pair_key)
    std::int32_t minute = 0;  // as CheckQso::minute
    std::uint32_t at = 0;         // the QSO, numbered through every log
    // Its log, and whether it is paired yet, kept here so that a walk along
    // the array stays in it.
    std::uint32_t log : 31 = 0;
    std::uint32_t paired : 1 = 0;
    bool operator<(const PairRecord& other) const {
        return key != other.key ? key < other.key : minute != other.minute ? minute < other.minute : at < other.at;
    }
};
#pragma pack(pop)
static_assert(sizeof(PairRecord) == 20, "a pair record packs into 20 bytes");

// The pair key's bits, high to low: the band's index among the contest's
// bands, the lower station's id, the higher's, and the side.
inline constexpr int id_bits = 27;    // station ids; a run holds at most 10,000,000 records
inline constexpr int band_bits = 8;   // up to 256 bands
static_assert(band_bits + 2 * id_bits + 1 <= 64, "a pair key holds a band, two stations and a side in 64 bits");
static_assert((std::size_t{1} << id_bits) > 10'000'000, "every station of the largest run gets an id of its own");

// The side bit is 0 for the records of the lower station of the pair.
inline std::uint64_t pair_key(int band_index, int own, int other) {
    const auto lower = static_cast<std::uint64_t>(std::min(own, other));
    const auto higher = static_cast<std::uint64_t>(std::max(own, other));
    return (static_cast<std::uint64_t>(band_index) << (2 * id_bits + 1)) | (lower << (id_bits + 1)) | (higher << 1) |
           (own > other ? 1U : 0U);
}

// A record weighs at most this many records of the other log on either side
// of it in time, so a log that repeats one call thousands of times costs no
// more than that.
inline constexpr std::size_t neighbours = 4;
inline constexpr std::ptrdiff_t scanned = 64;  // records looked at on either side, used ones included

// How a record was paired: with the exact call within the window, as the
// busted side or the right side of a busted call, or outside the window.
enum class Link : std::uint8_t { none, exact, busted, right, late };

struct Match {
    std::uint32_t at = 0;  // the other record
    Link kind = Link::none;
};

// A pair of records that may be one QSO: x in log a, y in log b.
struct Candidate {
    PairRecord* x = nullptr;
    PairRecord* y = nullptr;
    long gap = 0;
    bool serial = false;  // for a busted call: the serial logged is the one sent
};

using Run = std::pair<PairRecord*, PairRecord*>;

class Matching {
public:
    // Interns the stations and pairs the records; the logs and settings
    // are read later too, and must outlive this.
    Matching(const std::vector<StationLog>& logs, const CrossCheckSettings& settings);

    const std::vector<StationLog>& logs() const { return logs_; }
    const CrossCheckSettings& settings() const { return settings_; }
    std::size_t station_count() const { return names_.size(); }
    const std::string& name(int station) const { return names_[station]; }
    int self(int l) const { return self_[l]; }
    const std::string& home(int l) const { return homes_[l]; }  // PWWLo in upper case
    bool good_home(int l) const { return good_homes_[l]; }     // a six-character locator to measure from
    // The log of a station on a band, or -1.
    int station(int band, int id) const;

    // By QSO, numbered through every log (log l's from offset(l)):
    std::uint32_t offset(std::size_t l) const { return offsets_[l]; }
    int log_of(std::uint32_t at) const { return static_cast<int>(log_of_[at]); }
    const CheckQso& qso_at(std::uint32_t at) const { return logs_[log_of_[at]].qsos[at - offsets_[log_of_[at]]]; }
    int call_of(std::uint32_t at) const { return calls_[at]; }  // its station, -1 for none
    const Match& link_of(std::uint32_t at) const { return links_[at]; }
    // Asks for what judging reads of the record at `at` ahead of its use.
    void prefetch(std::uint32_t at) const { __builtin_prefetch(&log_of_[at]); }
    std::size_t qso_count() const { return links_.size(); }

    // Log l's records of a station, by time.
    std::pair<const PairRecord*, const PairRecord*> records_of(int l, int call) const;

    // How many logs besides this one log the call at the locator (any
    // case), where the call sent no log.
    int others_logging(int band, int call, std::string_view locator) const;

    // The workers of the search for busted calls and of the judging. Work
    // side by side pays from a few tens of thousands of QSOs; each judging
    // worker has a dupe table the size of the stations, and the tables
    // together stay within 256 MiB.
    std::size_t worker_count() const;

private:
    static int interned(std::string&& name, std::deque<std::string>& names,
                        std::unordered_map<std::string_view, int>& ids);
    int id_of(std::string&& name) { return interned(std::move(name), names_, ids_); }
    void intern();
    static std::uint64_t station_key(int band, int id) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(band)) << 32) | static_cast<std::uint32_t>(id);
    }
    // The station a record logged, from its key.
    static int called(const PairRecord& r) {
        constexpr std::uint64_t id_mask = (std::uint64_t{1} << id_bits) - 1;
        return static_cast<int>((r.key & 1U) != 0 ? (r.key >> (id_bits + 1)) & id_mask : (r.key >> 1) & id_mask);
    }
    std::pair<std::size_t, std::size_t> run_span(int l, int call) const;
    Run run(int l, int call) {
        const auto [first, last] = run_span(l, call);
        return {pairs_.data() + first, pairs_.data() + last};
    }
    static bool free(const PairRecord* r) { return r->paired == 0; }
    void link(const Candidate& c, Link on_x, Link on_y);
    static void nearest_free(Run ys, long minute, long most, PairRecord* x, std::vector<Candidate>& out);
    bool before(int a, int b) const;
    PairRecord* run_end(PairRecord* at, std::uint64_t mask);
    static PairRecord* run_end(PairRecord* at, PairRecord* last, std::uint64_t mask);

    // The exact pass (matching.cpp).
    void match_exact(bool late);
    void match_exact(bool late, PairRecord* first, PairRecord* last, std::vector<Candidate>& scratch);

    // The busted-call pass (busts.cpp).
    // Each call without a log of its own, with the locator logged: how
    // many logs record it so.
    struct Seen {
        int band = 0, call = 0, locator = 0, logs = 0;
        auto key() const { return std::make_tuple(band, call, locator); }
        bool operator<(const Seen& o) const { return std::make_tuple(key(), logs) < std::make_tuple(o.key(), o.logs); }
    };
    using NearMemo = std::unordered_map<std::uint64_t, std::vector<int>>;  // (band, call) -> near_logs
    // A free record whose call is near the station of another log, at
    // whose PWWLo it logged it: one side of a double bust, perhaps.
    struct Half {
        PairRecord* x = nullptr;
        int other = 0;  // that log
    };
    void count_quorum();
    int locator_id(std::string_view locator) { return interned(text::uppercase(locator), locators_, locator_ids_); }
    int others_logging(int band, int call, int locator) const;
    bool real_station(int band, int call, const std::string& locator) const;
    void index_near();
    const std::vector<int>& near_logs(int band, int call, NearMemo& memo) const;
    void near_candidates(PairRecord* begin, PairRecord* last, std::vector<Candidate>& all, std::vector<Half>& halves);
    void match_near();
    void match_double(std::vector<Half>& halves);
    void match_far();
    bool serials_cross(const PairRecord* x, const PairRecord* y) const;

    const std::vector<StationLog>& logs_;
    const CrossCheckSettings& settings_;
    std::deque<std::string> names_;                          // interned stations, by id
    std::unordered_map<std::string_view, int> ids_;         // views names_
    std::deque<std::string> locators_;                       // interned locators logged, in upper case
    std::unordered_map<std::string_view, int> locator_ids_;  // views locators_
    std::vector<int> self_;                                  // each log's own station
    std::vector<std::string> homes_;                         // PWWLo in upper case, by log
    std::vector<bool> good_homes_;                           // a six-character locator to measure from
    std::vector<int> band_index_;                            // each log's band among the contest's bands
    std::vector<std::pair<std::uint64_t, int>> stations_;    // (band, station) -> log, sorted
    // By QSO, numbered through every log (log l's from offsets_[l]):
    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint32_t> log_of_;
    std::vector<int> calls_;                                 // its station, -1 for none
    std::vector<Match> links_;
    std::vector<PairRecord> pairs_;                          // every timed record, sorted
    std::vector<Seen> quorum_;                               // sorted by key
    std::optional<VariantIndex> near_index_;                 // variant key -> logs
};

}  // namespace qrb::crosscheck
