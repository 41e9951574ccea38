// SPDX-License-Identifier: GPL-3.0-or-later
// The busted-call pass of the matching: each record left free after the
// exact pass against the free records of the stations near the call it
// logged (the near-call index), taken best evidence first; and the quorum
// of logs that makes a call logged alike a station without a log.
#include <algorithm>
#include <functional>

#include "crosscheck/batches.h"
#include "crosscheck/exchange.h"
#include "crosscheck/matching.h"
#include "edi/callidentity.h"

namespace qrb::crosscheck {

void Matching::count_quorum() {
    std::vector<Seen> seen;
    for (const PairRecord& r : pairs_) {
        const int l = static_cast<int>(r.log);
        const int band = logs_[l].band;
        if (const int call = called(r); station(band, call) < 0)
            seen.push_back({band, call, locator_id(qso_at(r.at).locator()), l});
    }
    std::sort(seen.begin(), seen.end(),
              [](const Seen& a, const Seen& b) { return std::make_tuple(a.key(), a.logs) < std::make_tuple(b.key(), b.logs); });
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
    const auto gather = [&](std::string_view variant) {
        near_index_->each(hashed(band, variant), [&](std::uint32_t log) { found.push_back(static_cast<int>(log)); });
    };
    const std::string& name = names_[call];
    deletions(name, gather);
    if (settings_.identity == edi::CallIdentity::distinct) gather("/" + std::string(edi::base_call(name)));
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::erase_if(found, [&](int l) { return logs_[l].band != band || !near_stations(name, names_[self_[l]]); });
    return found;
}

// Every pair of free records that may be a busted call, for the records in
// [begin, end), which holds whole runs.
void Matching::near_candidates(PairRecord* begin, PairRecord* last, std::vector<Candidate>& all) {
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
    std::vector<PairRecord*> bounds{pairs_.data()};
    for (std::size_t w = 1; w < workers; ++w) {
        PairRecord* at = pairs_.data() + pairs_.size() * w / workers;
        if (at < bounds.back()) at = bounds.back();
        while (at != pairs_.data() + pairs_.size() && at != pairs_.data() && at->key == (at - 1)->key) ++at;
        bounds.push_back(at);
    }
    bounds.push_back(pairs_.data() + pairs_.size());
    run_workers(workers, [&](std::size_t w) { near_candidates(bounds[w], bounds[w + 1], found[w]); });
    std::vector<Candidate> all;
    for (std::vector<Candidate>& part : found) all.insert(all.end(), part.begin(), part.end());
    // The serial agreeing, then the nearer time; then by the calls and
    // lines, whatever the order of the logs.
    const auto order = [&](const Candidate& c) {
        return std::make_tuple(!c.serial, c.gap, std::cref(names_[self_[c.x->log]]), qso_at(c.x->at).line,
                               std::cref(names_[self_[c.y->log]]), qso_at(c.y->at).line);
    };
    std::sort(all.begin(), all.end(), [&](const Candidate& a, const Candidate& b) { return order(a) < order(b); });
    for (const Candidate& c : all)
        if (free(c.x) && free(c.y)) link(c, Link::busted, Link::right);
}

}  // namespace qrb::crosscheck
