// SPDX-License-Identifier: GPL-3.0-or-later
// The busted-call pass of the matching: each record left free after the
// exact pass against the free records of the stations near the call it
// logged (the near-call index), taken best evidence first; and the quorum
// of logs that makes a call logged alike a station without a log.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "crosscheck/batches.h"
#include "crosscheck/exchange.h"
#include "crosscheck/matching.h"
#include "edi/callidentity.h"

namespace qrb::crosscheck {

void Matching::count_quorum() {
    // The records of calls without a log, gathered side by side over whole
    // runs of the array (a run of one key is one band and one call logged:
    // its station looked up once), each with its locator in upper case;
    // the locators are then interned here in the array's order, so their
    // ids are the same on any number of threads.
    struct Logged {
        int band = 0, call = 0, log = 0;
        std::string locator;
    };
    const std::size_t workers = worker_count();
    const std::vector<std::size_t> bounds =
        whole_parts(pairs_.size(), workers, [&](std::size_t i) { return pairs_[i].key == pairs_[i - 1].key; });
    std::vector<std::vector<Logged>> found(workers);
    run_workers(workers, [&](std::size_t w) {
        bool without_log = false;
        for (std::size_t i = bounds[w]; i < bounds[w + 1]; ++i) {
            const PairRecord& r = pairs_[i];
            const int l = static_cast<int>(r.log);
            const int band = logs_[l].band;
            const int call = called(r);
            if (i == bounds[w] || pairs_[i - 1].key != r.key) without_log = station(band, call) < 0;
            if (without_log) found[w].push_back({band, call, l, text::uppercase(qso_at(r.at).locator())});
        }
    });
    std::vector<Seen> seen;
    for (std::vector<Logged>& part : found) {
        for (Logged& logged : part)
            seen.push_back({logged.band, logged.call, interned(std::move(logged.locator), locators_, locator_ids_),
                            logged.log});
        std::vector<Logged>().swap(part);
    }
    sort_side_by_side(seen, workers);
    seen.erase(std::unique(seen.begin(), seen.end(),
                           [](const Seen& a, const Seen& b) { return a.key() == b.key() && a.logs == b.logs; }),
               seen.end());
    for (const Seen& s : seen) {
        if (quorum_.empty() || quorum_.back().key() != s.key()) quorum_.push_back({s.band, s.call, s.locator, 0});
        ++quorum_.back().logs;
    }
}

int Matching::others_logging(int band, int call, int locator) const {
    const Seen key{band, call, locator, 0};
    const auto found = std::lower_bound(quorum_.begin(), quorum_.end(), key,
                                        [](const Seen& a, const Seen& b) { return a.key() < b.key(); });
    return found != quorum_.end() && found->key() == key.key() ? found->logs - 1 : 0;
}

int Matching::others_logging(int band, int call, std::string_view locator) const {
    const auto found = locator_ids_.find(text::uppercase(locator));
    return found == locator_ids_.end() ? 0 : others_logging(band, call, found->second);
}

// A call logged alike at one locator (in upper case) by `quorum` logs
// besides this one; a locator no log records for a call without a log is
// never a station's.
bool Matching::real_station(int band, int call, const std::string& locator) const {
    const auto found = locator_ids_.find(locator);
    return found != locator_ids_.end() && others_logging(band, call, found->second) >= settings_.quorum;
}

void Matching::index_near() {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> variants;
    for (std::size_t l = 0; l < logs_.size(); ++l) {
        const int band = logs_[l].band;
        const std::string& call = names_[self_[l]];
        const auto log = static_cast<std::uint32_t>(l);
        deletions(call, [&](std::string_view variant) { variants.emplace_back(hashed(band, variant), log); });
        if (settings_.identity == edi::CallIdentity::distinct)
            variants.emplace_back(hashed(band, "/" + std::string(edi::base_call(call))), log);
    }
    near_index_.emplace(std::move(variants));
}

// The logs on the band of stations near the call, found once per call.
const std::vector<int>& Matching::near_logs(int band, int call, NearMemo& memo) const {
    const auto [known, fresh] = memo.try_emplace(station_key(band, call));
    std::vector<int>& found = known->second;
    if (!fresh) return found;
    // The keys of every variant first, their slots fetched together, then
    // the look-ups.
    thread_local std::vector<std::uint64_t> keys;
    keys.clear();
    const auto key_of = [&](std::string_view variant) {
        keys.push_back(hashed(band, variant));
        near_index_->prefetch(keys.back());
    };
    const std::string& name = names_[call];
    deletions(name, key_of);
    if (settings_.identity == edi::CallIdentity::distinct) key_of("/" + std::string(edi::base_call(name)));
    for (const std::uint64_t key : keys)
        near_index_->each(key, [&](std::uint32_t log) { found.push_back(static_cast<int>(log)); });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::erase_if(found, [&](int l) { return logs_[l].band != band || !near_stations(name, names_[self_[l]]); });
    return found;
}

// Every pair of free records that may be a busted call, for the records in
// [begin, end), which holds whole runs.
void Matching::near_candidates(PairRecord* begin, PairRecord* last, std::vector<Candidate>& all,
                               std::vector<Half>& halves) {
    NearMemo memo;
    while (begin != last) {
        // One station's records of one call.
        PairRecord* end = run_end(begin, ~std::uint64_t{0});
        const Run records{begin, end};
        begin = end;
        const int l = static_cast<int>(records.first->log);
        const int band = logs_[l].band;
        const int call = called(*records.first);
        bool any_free = false;
        for (const PairRecord* x = records.first; x != records.second && !any_free; ++x) any_free = free(x);
        if (!any_free || names_[call].size() > longest_near_call) continue;
        const bool has_log = station(band, call) >= 0;
        const std::vector<int>& near = near_logs(band, call, memo);
        for (PairRecord* x = records.first; x != records.second; ++x) {
            if (!free(x)) continue;
            const CheckQso& qso = qso_at(x->at);
            const std::string locator = text::uppercase(qso.locator());
            if (!has_log && real_station(band, call, locator)) continue;
            for (const int other : near) {
                // Only the locator logged being the station's own makes it a bust.
                if (other == l || !good_home(other) || locator != homes_[other]) continue;
                halves.push_back({x, other});
                const std::size_t first = all.size();
                nearest_free(run(other, self_[l]), x->minute, settings_.window, x, all);
                for (std::size_t c = first; c < all.size(); ++c) {
                    const std::string_view sent = serial_number(qso_at(all[c].y->at).sent_serial());
                    all[c].serial = !sent.empty() && serial_number(qso.received_serial()) == sent;
                }
            }
        }
    }
}

// Busted calls: each free record against the free records of the stations
// near the call it logged, taken best evidence first.
void Matching::match_near() {
    count_quorum();
    index_near();
    // The candidates are gathered side by side, each worker over its own
    // part of the array (whole runs), reading only; then linked here.
    const std::size_t workers = worker_count();
    std::vector<std::vector<Candidate>> found(workers);
    std::vector<std::vector<Half>> halves(workers);
    const std::vector<std::size_t> bounds =
        whole_parts(pairs_.size(), workers, [&](std::size_t i) { return pairs_[i].key == pairs_[i - 1].key; });
    run_workers(workers, [&](std::size_t w) {
        near_candidates(pairs_.data() + bounds[w], pairs_.data() + bounds[w + 1], found[w], halves[w]);
    });
    std::vector<Candidate> all;
    for (std::vector<Candidate>& part : found) all.insert(all.end(), part.begin(), part.end());
    // The serial agreeing, then the nearer time; then by the calls and
    // lines, whatever the order of the logs. Candidates alike in all of
    // these are of one pair of records or on different bands, so the
    // links made do not hang on how the sort leaves them.
    const auto order = [&](const Candidate& c) {
        return std::make_tuple(!c.serial, c.gap, std::cref(names_[self_[c.x->log]]), qso_at(c.x->at).line,
                               std::cref(names_[self_[c.y->log]]), qso_at(c.y->at).line);
    };
    sort_side_by_side(all, workers, [&](const Candidate& a, const Candidate& b) { return order(a) < order(b); });
    for (const Candidate& c : all)
        if (free(c.x) && free(c.y)) link(c, Link::busted, Link::right);
    std::vector<Half> sides;
    for (std::vector<Half>& part : halves)
        for (const Half& h : part)
            if (free(h.x)) sides.push_back(h);
    match_double(sides);
}

// Both serials logged are the ones sent, crosswise, and were sent. The
// logs' profiles are drawn after the matching, so the two ways a whole log
// may write its serials wrong and still be read are allowed here: a serial
// in the report field, and the columns swapped.
bool Matching::serials_cross(const PairRecord* x, const PairRecord* y) const {
    const CheckQso& a = qso_at(x->at);
    const CheckQso& b = qso_at(y->at);
    const auto number = [](std::string_view serial, std::string_view report) {
        if (!serial.empty() || report.size() < 4) return serial_number(serial);
        return serial_number(report.substr(2));  // 59001, the serial field empty
    };
    const std::string_view a_sent = number(a.sent_serial(), a.sent_rst()), b_sent = number(b.sent_serial(), b.sent_rst());
    const std::string_view a_got = number(a.received_serial(), a.received_rst()),
                           b_got = number(b.received_serial(), b.received_rst());
    if (a_sent.empty() || b_sent.empty()) return false;
    return (b_got == a_sent && a_got == b_sent) || (a_sent == b_sent && a_got == b_got);
}

// Double busts: each side logged a call near the other's, at the other's
// PWWLo, within the window, the serials agreeing crosswise. Both sides
// copied wrong: both are busted.
void Matching::match_double(std::vector<Half>& halves) {
    // By the pair of logs, then the side, then time.
    const auto pair_of = [&](const Half& h) {
        const int l = static_cast<int>(h.x->log);
        return std::make_tuple(std::min(l, h.other), std::max(l, h.other), l < h.other, h.x->minute, h.x->at);
    };
    std::sort(halves.begin(), halves.end(), [&](const Half& a, const Half& b) { return pair_of(a) < pair_of(b); });
    std::vector<Candidate> all;
    for (std::size_t begin = 0, end = 0; begin < halves.size(); begin = end) {
        const auto logs = [&](const Half& h) { return std::make_pair(std::get<0>(pair_of(h)), std::get<1>(pair_of(h))); };
        end = begin;
        while (end < halves.size() && logs(halves[end]) == logs(halves[begin])) ++end;
        // [begin, split) from the higher log's side (l > other), [split, end) from the lower's.
        std::size_t split = begin;
        while (split < end && !std::get<2>(pair_of(halves[split]))) ++split;
        for (std::size_t i = split; i < end; ++i) {
            const long minute = halves[i].x->minute;
            std::size_t j = static_cast<std::size_t>(
                std::lower_bound(halves.begin() + static_cast<std::ptrdiff_t>(begin),
                                 halves.begin() + static_cast<std::ptrdiff_t>(split), minute - settings_.window,
                                 [](const Half& h, long m) { return h.x->minute < m; }) -
                halves.begin());
            for (std::size_t found = 0, seen = 0; j < split && found < neighbours && seen < 2 * scanned; ++j, ++seen) {
                if (halves[j].x->minute - minute > settings_.window) break;
                if (!serials_cross(halves[i].x, halves[j].x)) continue;
                all.push_back({halves[i].x, halves[j].x, std::labs(halves[j].x->minute - minute), true});
                ++found;
            }
        }
    }
    std::sort(all.begin(), all.end(), [&](const Candidate& a, const Candidate& b) {
        return std::make_tuple(a.gap, a.x->at, a.y->at) < std::make_tuple(b.gap, b.x->at, b.y->at);
    });
    for (const Candidate& c : all)
        if (free(c.x) && free(c.y)) link(c, Link::busted, Link::busted);
}

// Far busts: a record left free whose call is no near one, against the
// free records of its own station in other logs, where every other field
// agrees both ways: within the window, both serials, and each locator
// logged the other's PWWLo. Only free records take part, sorted by the
// station they are of and time, so a log that repeats a call thousands of
// times costs no more than a few neighbours a record.
void Matching::match_far() {
    struct Loose {
        std::uint64_t station = 0;  // (band, station) the record is of, or whose log holds it
        long minute = 0;
        std::uint32_t at = 0;
        bool holds = false;  // in that station's log, logging some call; else logging that station
        PairRecord* r = nullptr;
        bool operator<(const Loose& o) const {
            return station != o.station ? station < o.station
                   : minute != o.minute ? minute < o.minute
                   : at != o.at         ? at < o.at
                                        : holds < o.holds;
        }
    };
    std::vector<Loose> loose;
    for (PairRecord& r : pairs_) {
        if (!free(&r)) continue;
        const int l = static_cast<int>(r.log);
        const int band = logs_[l].band;
        loose.push_back({station_key(band, self_[l]), r.minute, r.at, true, &r});
        if (station(band, called(r)) >= 0) loose.push_back({station_key(band, called(r)), r.minute, r.at, false, &r});
    }
    const std::size_t workers = worker_count();
    sort_side_by_side(loose, workers);
    // The candidates of [begin, end), which holds whole groups, into `all`:
    // gathered side by side, each worker over its own part, reading only;
    // then linked here in one order whatever the parts.
    const auto gather = [&](std::size_t begin, std::size_t last, std::vector<Candidate>& all) {
        for (std::size_t group = begin, end = begin; group < last; group = end) {
            // The free records of one station: those in its log, those of it in others.
            bool others = false;
            for (end = group; end < last && loose[end].station == loose[group].station; ++end)
                others = others || !loose[end].holds;
            if (!others) continue;
            for (std::size_t i = group; i < end; ++i) {
                if (!loose[i].holds) continue;
                PairRecord* x = loose[i].r;
                const int l = static_cast<int>(x->log);
                const int call = called(*x);
                // In upper case, and not a station's by the quorum: made when needed.
                std::optional<std::string> locator;
                const auto consider = [&](std::size_t j) {
                    const Loose& other = loose[j];
                    if (other.holds) return false;
                    PairRecord* y = other.r;
                    const int o = static_cast<int>(y->log);
                    if (o == l || call == self_[o] || !good_home(o) || !good_home(l) ||
                        !text::same_ignoring_case(qso_at(y->at).locator(), homes_[l]) || !serials_cross(x, y))
                        return false;
                    if (!locator) {
                        const int band = logs_[l].band;
                        locator = text::uppercase(qso_at(x->at).locator());
                        if (station(band, call) < 0 && real_station(band, call, *locator)) locator = "";
                    }
                    if (*locator != homes_[o]) return false;
                    all.push_back({x, y, std::labs(x->minute - y->minute), true});
                    return true;
                };
                constexpr auto most = static_cast<std::size_t>(scanned);
                std::size_t found = 0;
                for (std::size_t j = i, seen = 0; j > group && found < neighbours && seen < most; ++seen) {
                    --j;
                    if (x->minute - loose[j].minute > settings_.window) break;
                    found += consider(j) ? 1 : 0;
                }
                found = 0;
                for (std::size_t j = i + 1, seen = 0; j < end && found < neighbours && seen < most; ++j, ++seen) {
                    if (loose[j].minute - x->minute > settings_.window) break;
                    found += consider(j) ? 1 : 0;
                }
            }
        }
    };
    const std::vector<std::size_t> bounds =
        whole_parts(loose.size(), workers, [&](std::size_t i) { return loose[i].station == loose[i - 1].station; });
    std::vector<std::vector<Candidate>> found(workers);
    run_workers(workers, [&](std::size_t w) { gather(bounds[w], bounds[w + 1], found[w]); });
    std::vector<Candidate> all;
    for (std::vector<Candidate>& part : found) all.insert(all.end(), part.begin(), part.end());
    std::sort(all.begin(), all.end(), [&](const Candidate& a, const Candidate& b) {
        return std::make_tuple(a.gap, a.x->at, a.y->at) < std::make_tuple(b.gap, b.x->at, b.y->at);
    });
    for (const Candidate& c : all)
        if (free(c.x) && free(c.y)) link(c, Link::busted, Link::right);
}

}  // namespace qrb::crosscheck
