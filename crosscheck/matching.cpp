// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/matching.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "crosscheck/batches.h"
#include "edi/callidentity.h"
#include "scoring/locator.h"

namespace qrb::crosscheck {

Matching::Matching(const std::vector<StationLog>& logs, const CrossCheckSettings& settings)
    : logs_(logs), settings_(settings) {
    intern();
    match_exact(false);
    match_near();  // with double busts
    near_index_.reset();  // only the busted-call pass asks it; freed before the next pass needs room
    match_far();
    match_exact(true);
}

std::size_t Matching::worker_count() const {
    constexpr std::size_t most = 16, table_bytes = std::size_t{256} << 20, worth_it = 20'000;
    if (links_.size() < worth_it) return 1;
    const std::size_t table = (names_.size() + 1) * (sizeof(std::optional<long>) + sizeof(std::size_t));
    return cores_up_to(std::min(most, table_bytes / table));
}

int Matching::interned(std::string&& name, std::deque<std::string>& names,
                       std::unordered_map<std::string_view, int>& ids) {
    if (const auto known = ids.find(name); known != ids.end()) return known->second;
    names.push_back(std::move(name));
    const int id = static_cast<int>(names.size() - 1);
    ids.emplace(names.back(), id);
    return id;
}

// The calls are interned side by side: the calls as logged gathered in
// shards by their hash, a shard a task, each distinct form named as a
// station once; then the stations are given their ids in the order a
// reading one by one meets them (each log's own call, then its
// records' calls), so the ids, and every order that follows from them,
// are the same on any number of threads. The records' keys are then
// made a log a task and sorted side by side.
void Matching::intern() {
    const std::size_t n = logs_.size();
    self_.resize(n);
    homes_.resize(n);
    good_homes_.resize(n);
    band_index_.resize(n);
    offsets_.assign(n + 1, 0);
    std::vector<int> bands;
    for (const StationLog& log : logs_) bands.push_back(log.band);
    std::sort(bands.begin(), bands.end());
    bands.erase(std::unique(bands.begin(), bands.end()), bands.end());
    std::size_t records = 0;
    for (std::size_t l = 0; l < n; ++l) {
        records += logs_[l].qsos.size();
        offsets_[l + 1] = static_cast<std::uint32_t>(records);
    }
    if (records > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("more records than a cross-check can number");
    calls_.assign(records, -1);
    links_.assign(records, Match{});
    log_of_.resize(records);
    const std::size_t workers = cores_up_to(16);

    // Each worker's own table of the calls as logged in the logs it
    // takes, each form with the first record that logs it (a worker
    // takes its logs in their order); and each log's timed records.
    struct Local {
        std::string_view logged;
        std::uint32_t first = 0;
        std::uint64_t hash = 0;
    };
    constexpr std::uint32_t no_form = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::vector<Local>> locals(workers);
    std::vector<std::unordered_map<std::string_view, std::uint32_t>> local_ids(workers);
    std::vector<std::uint32_t> local_of(records, no_form);  // by record: its form in its worker's table
    std::vector<std::size_t> worker_of(n);
    std::vector<std::size_t> timed(n + 1, 0);  // by log: its records with a call and a time
    std::vector<std::string> own_names(self_.size());  // sized by self_: g++ 12 sees no bound on n
    share_out(0, n, workers, [&](std::size_t l, std::size_t worker) {
        const StationLog& log = logs_[l];
        worker_of[l] = worker;
        own_names[l] = edi::station_of(log.call, settings_.identity);
        homes_[l] = text::uppercase(log.locator);
        band_index_[l] = static_cast<int>(std::lower_bound(bands.begin(), bands.end(), log.band) - bands.begin());
        for (std::size_t q = 0; q < log.qsos.size(); ++q) {
            const std::uint32_t at = offsets_[l] + static_cast<std::uint32_t>(q);
            log_of_[at] = static_cast<std::uint32_t>(l);
            const CheckQso& qso = log.qsos[q];
            if (qso.error || qso.call().empty()) continue;
            const auto [known, fresh] = local_ids[worker].try_emplace(qso.call(), locals[worker].size());
            if (fresh) locals[worker].push_back({qso.call(), at, std::hash<std::string_view>{}(qso.call())});
            local_of[at] = known->second;
            if (qso.minute) ++timed[l + 1];
        }
    });
    std::vector<std::unordered_map<std::string_view, std::uint32_t>>().swap(local_ids);

    // The workers' tables merged in shards by hash, a shard a task: each
    // distinct form with its first record and the station it names.
    constexpr std::size_t shards = 64;
    struct Form {
        std::string_view logged;
        std::uint32_t first = 0;
        std::string station;
        int id = -1;
    };
    std::vector<std::vector<Form>> forms(shards);
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> global_of(workers);  // (shard, form)
    for (std::size_t w = 0; w < workers; ++w) global_of[w].resize(locals[w].size());
    share_out(0, shards, workers, [&](std::size_t shard, std::size_t /*worker*/) {
        std::unordered_map<std::string_view, std::uint32_t> index;
        for (std::size_t w = 0; w < workers; ++w)
            for (std::size_t f = 0; f < locals[w].size(); ++f) {
                const Local& local = locals[w][f];
                if (local.hash % shards != shard) continue;
                const auto [known, fresh] = index.try_emplace(local.logged, forms[shard].size());
                if (fresh) forms[shard].push_back({local.logged, local.first, {}});
                Form& form = forms[shard][known->second];
                form.first = std::min(form.first, local.first);
                global_of[w][f] = {static_cast<std::uint32_t>(shard), known->second};
            }
        for (Form& form : forms[shard]) form.station = edi::station_of(form.logged, settings_.identity);
    });
    std::vector<std::vector<Local>>().swap(locals);

    // The stations in the order they are met: a log's own call before
    // its records (key 2 * its first record), a form at its first
    // record (2 * record + 1); logs of no record keep their order.
    struct Met {
        std::uint64_t key = 0;
        std::size_t log_or_shard = 0;
        std::size_t form = 0;
        bool own = false;
    };
    std::vector<Met> met;
    for (std::size_t l = 0; l < n; ++l) met.push_back({2 * std::uint64_t{offsets_[l]}, l, 0, true});
    for (std::size_t shard = 0; shard < shards; ++shard)
        for (std::size_t f = 0; f < forms[shard].size(); ++f)
            met.push_back({2 * std::uint64_t{forms[shard][f].first} + 1, shard, f, false});
    std::stable_sort(met.begin(), met.end(), [](const Met& a, const Met& b) { return a.key < b.key; });
    for (const Met& m : met) {
        if (m.own)
            self_[m.log_or_shard] = id_of(std::move(own_names[m.log_or_shard]));
        else
            forms[m.log_or_shard][m.form].id = id_of(std::move(forms[m.log_or_shard][m.form].station));
    }
    for (std::size_t l = 0; l < n; ++l) {
        // Bits of one word: set here, not side by side.
        good_homes_[l] = homes_[l].size() == 6 && scoring::first_bad_place(homes_[l]) == 0;
        stations_.emplace_back(station_key(logs_[l].band, self_[l]), static_cast<int>(l));
        timed[l + 1] += timed[l];
    }

    // Each record's station and, where timed, its key, a log a task
    // into the log's own stretch; a record of the log's own station
    // gets the key no pair has, sorts last and is cut off.
    constexpr std::uint64_t no_pair = std::numeric_limits<std::uint64_t>::max();
    pairs_.resize(timed[n]);
    share_out(0, n, workers, [&](std::size_t l, std::size_t /*worker*/) {
        const StationLog& log = logs_[l];
        std::size_t next = timed[l];
        for (std::size_t q = 0; q < log.qsos.size(); ++q) {
            const std::uint32_t at = offsets_[l] + static_cast<std::uint32_t>(q);
            if (local_of[at] == no_form) continue;
            const auto [shard, form] = global_of[worker_of[l]][local_of[at]];
            const int call = forms[shard][form].id;
            calls_[at] = call;
            const CheckQso& qso = log.qsos[q];
            if (!qso.minute) continue;
            pairs_[next++] = {call != self_[l] ? pair_key(band_index_[l], self_[l], call) : no_pair, *qso.minute,
                              at, static_cast<std::uint32_t>(l)};
        }
    });
    std::vector<std::uint32_t>().swap(local_of);
    // The keys have room for this many; the reader's limits keep far below.
    if (names_.size() >= (std::size_t{1} << id_bits) || bands.size() > (std::size_t{1} << band_bits))
        throw std::length_error("more stations or bands than a cross-check can number");
    sort_side_by_side(pairs_, workers);
    while (!pairs_.empty() && pairs_.back().key == no_pair) pairs_.pop_back();
    std::sort(stations_.begin(), stations_.end());
}

int Matching::station(int band, int id) const {
    const std::uint64_t key = station_key(band, id);
    const auto found = std::lower_bound(stations_.begin(), stations_.end(), std::make_pair(key, -1));
    return found != stations_.end() && found->first == key ? found->second : -1;
}

std::pair<std::size_t, std::size_t> Matching::run_span(int l, int call) const {
    const std::uint64_t key = pair_key(band_index_[l], self_[l], call);
    const auto first = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                        [](const PairRecord& r, std::uint64_t k) { return r.key < k; });
    auto last = first;
    while (last != pairs_.end() && last->key == key) ++last;
    return {static_cast<std::size_t>(first - pairs_.begin()), static_cast<std::size_t>(last - pairs_.begin())};
}

std::pair<const PairRecord*, const PairRecord*> Matching::records_of(int l, int call) const {
    const auto [first, last] = run_span(l, call);
    return {pairs_.data() + first, pairs_.data() + last};
}

void Matching::link(const Candidate& c, Link on_x, Link on_y) {
    links_[c.x->at] = {c.y->at, on_x};
    links_[c.y->at] = {c.x->at, on_y};
    c.x->paired = c.y->paired = 1;
}

// The free records among ys nearest in time to the minute, at most `most`
// minutes away, a few on either side.
void Matching::nearest_free(Run ys, long minute, long most, PairRecord* x, std::vector<Candidate>& out) {
    PairRecord* at =
        std::lower_bound(ys.first, ys.second, minute, [](const PairRecord& r, long m) { return r.minute < m; });
    PairRecord* low = at - std::min<std::ptrdiff_t>(at - ys.first, scanned);
    PairRecord* high = at + std::min<std::ptrdiff_t>(ys.second - at, scanned);
    std::size_t found = 0;
    for (PairRecord* it = at; it != low && found < neighbours;) {
        --it;
        if (minute - it->minute > most) break;
        if (!free(it)) continue;
        out.push_back({x, it, minute - it->minute, false});
        ++found;
    }
    found = 0;
    for (PairRecord* it = at; it != high && found < neighbours; ++it) {
        if (it->minute - minute > most) break;
        if (!free(it)) continue;
        out.push_back({x, it, it->minute - minute, false});
        ++found;
    }
}

// The logs' own calls as the identity rule names them, for ties.
bool Matching::before(int a, int b) const {
    const std::string& x = names_[self_[a]];
    const std::string& y = names_[self_[b]];
    return x != y ? x < y : a < b;
}

// The end of the run of records sharing `at`'s key, masked by `mask`.
PairRecord* Matching::run_end(PairRecord* at, std::uint64_t mask) { return run_end(at, pairs_.data() + pairs_.size(), mask); }

// The same within [at, last).
PairRecord* Matching::run_end(PairRecord* at, PairRecord* last, std::uint64_t mask) {
    PairRecord* end = at;
    while (end != last && (end->key & mask) == (at->key & mask)) ++end;
    return end;
}

// Pairs each station's records of another with that one's records of it,
// the nearest in time first, the candidates taken from the side of the log
// given first. The first pass takes pairs within the window; the second
// (late) the free records left, however far apart.
void Matching::match_exact(bool late) {
    // Each pair of stations on a band is paired on its own, touching only
    // its own records: whole pairs side by side.
    const std::size_t workers = worker_count();
    const std::vector<std::size_t> bounds = whole_parts(
        pairs_.size(), workers, [&](std::size_t i) { return (pairs_[i].key >> 1) == (pairs_[i - 1].key >> 1); });
    run_workers(workers, [&](std::size_t w) {
        std::vector<Candidate> scratch;
        match_exact(late, pairs_.data() + bounds[w], pairs_.data() + bounds[w + 1], scratch);
    });
}

void Matching::match_exact(bool late, PairRecord* first, PairRecord* last, std::vector<Candidate>& scratch) {
    const long most = late ? std::numeric_limits<long>::max() / 2 : settings_.window;
    for (PairRecord* begin = first; begin != last;) {
        PairRecord* end = run_end(begin, last, ~std::uint64_t{1});
        PairRecord* split = run_end(begin, last, ~std::uint64_t{0});
        const Run lower{begin, split}, higher{split, end};
        begin = end;
        if (higher.first == higher.second || lower.first == lower.second) continue;
        const int a = static_cast<int>(lower.first->log), b = static_cast<int>(higher.first->log);
        const Run xs = a < b ? lower : higher, ys = a < b ? higher : lower;
        const int l = std::min(a, b), other = std::max(a, b);
        scratch.clear();
        for (PairRecord* x = xs.first; x != xs.second; ++x)
            if (free(x)) nearest_free(ys, x->minute, most, x, scratch);
        // Nearest first; ties by time, from the side of the earlier call.
        const bool mine_first = before(l, other);
        const auto order = [&](const Candidate& c) {
            return mine_first ? std::make_tuple(c.gap, c.x->minute, c.x->at, c.y->minute, c.y->at)
                              : std::make_tuple(c.gap, c.y->minute, c.y->at, c.x->minute, c.x->at);
        };
        if (scratch.size() > 1)
            std::sort(scratch.begin(), scratch.end(),
                      [&](const Candidate& p, const Candidate& q) { return order(p) < order(q); });
        for (const Candidate& c : scratch)
            if (free(c.x) && free(c.y)) {
                const Link kind = c.gap <= settings_.window ? Link::exact : Link::late;
                link(c, kind, kind);
            }
    }
}

}  // namespace qrb::crosscheck
