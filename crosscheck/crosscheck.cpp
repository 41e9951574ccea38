// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/crosscheck.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "crosscheck/batches.h"
#include "edi/dupes.h"
#include "edi/edireader.h"
#include "scoring/locator.h"
#include "text/ascii.h"
#include "text/whole.h"

namespace qrb::crosscheck {

CheckQso::CheckQso(long at_line, std::optional<long> at_minute, const QsoTexts& texts, bool marked_bad)
    : line(at_line), minute(at_minute), error(marked_bad) {
    const std::string_view all[fields] = {texts.call,         texts.locator,         texts.sent_rst, texts.sent_serial,
                                          texts.received_rst, texts.received_serial, texts.when,     texts.claimed};
    std::size_t size = 0;
    for (const std::string_view text : all) size += text.size();
    texts_.reserve(size);
    for (std::size_t field = 0; field < fields; ++field) {
        texts_.append(all[field]);
        ends_[field] = static_cast<std::uint32_t>(texts_.size());
    }
}

QsoTexts CheckQso::texts() const {
    return {call(), locator(), sent_rst(), sent_serial(), received_rst(), received_serial(), when(), claimed()};
}

const char* status_name(QsoStatus status) {
    switch (status) {
    case QsoStatus::confirmed: return "confirmed";
    case QsoStatus::not_in_log: return "not-in-log";
    case QsoStatus::busted_call: return "busted-call";
    case QsoStatus::wrong_locator: return "wrong-locator";
    case QsoStatus::unique: return "unique";
    case QsoStatus::dupe: return "dupe";
    case QsoStatus::error: return "error";
    case QsoStatus::wrong_serial: return "wrong-serial";
    case QsoStatus::wrong_report: return "wrong-report";
    case QsoStatus::time_mismatch: return "time-mismatch";
    case QsoStatus::out_of_period: return "out-of-period";
    }
    return "";
}

namespace {

// Calls longer than this are never looked up as near ones: their variants
// grow with the square of the length, and no real call is that long.
constexpr std::size_t longest_near_call = 20;
// A record weighs at most this many records of the other log on either side
// of it in time, so a log that repeats one call thousands of times costs no
// more than that.
constexpr std::size_t neighbours = 4;
constexpr std::ptrdiff_t scanned = 64;  // records looked at on either side, used ones included
constexpr int most_edits = 2;

// The optimal string alignment distance (substitutions, insertions,
// deletions, two neighbours swapped, each one edit), or limit + 1 when it
// is more than limit.
int edits(std::string_view a, std::string_view b, int limit) {
    const std::size_t n = a.size(), m = b.size();
    if (n > longest_near_call || m > longest_near_call || (n > m ? n - m : m - n) > static_cast<std::size_t>(limit))
        return limit + 1;
    int d[longest_near_call + 1][longest_near_call + 1];
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return std::min(d[n][m], limit + 1);
}

// Two stations (as edi::station_of names them) one may be mistaken for the
// other: another station, few edits away or the same base call.
bool near_stations(std::string_view a, std::string_view b) {
    return a != b && (edits(a, b, most_edits) <= most_edits || edi::base_call(a) == edi::base_call(b));
}

// The key of a text on a band in the index of near calls (FNV-1a).
std::uint64_t hashed(int band, std::string_view text) {
    constexpr std::uint64_t prime = 1099511628211ULL;
    std::uint64_t hash = 14695981039346656037ULL ^ static_cast<std::uint64_t>(band);
    hash *= prime;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= prime;
    }
    return hash;
}

// The call and every form of it with one or two characters taken out: two
// calls within two edits share one of these (symmetric deletion).
template <class Each>
void deletions(std::string_view call, Each&& each) {
    each(call);
    if (call.size() > longest_near_call) return;
    std::string one, two;
    for (std::size_t i = 0; i < call.size(); ++i) {
        one.assign(call.substr(0, i)).append(call.substr(i + 1));
        each(one);
        for (std::size_t j = i; j < one.size(); ++j) {
            two.assign(one, 0, j).append(one, j + 1);
            each(two);
        }
    }
}

// The first run of digits of a serial as a number (written without its
// leading zeros), or "" when it holds none: 011/, 11 and #0011 are one serial.
std::string_view serial_number(std::string_view serial) {
    std::size_t start = 0;
    while (start < serial.size() && !text::is_digit(serial[start])) ++start;
    if (start == serial.size()) return {};
    std::size_t end = start;
    while (end < serial.size() && text::is_digit(serial[end])) ++end;
    std::string_view digits = serial.substr(start, end - start);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// Whether the serial logged is the one sent; nothing sent cannot be judged.
bool serial_agrees(std::string_view received, std::string_view sent) {
    const std::string_view number = serial_number(sent);
    return number.empty() || serial_number(received) == number;
}

bool report_agrees(std::string_view received, std::string_view sent) {
    if (sent.empty()) return true;
    const std::optional<int> a = text::whole_number(received, 0, 1 << 30), b = text::whole_number(sent, 0, 1 << 30);
    if (a && b) return *a == *b;
    return text::uppercase(received) == text::uppercase(sent);
}

// Texts put together in one allocation.
std::string glued(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts) text.append(part);
    return text;
}

// A record's time as logged, else as its minute reads, else "no time".
std::string logged_when(const CheckQso& qso) {
    if (!qso.when().empty()) return std::string(qso.when());
    return qso.minute ? edi::edi_when(*qso.minute) : "no time";
}

// Logs by the 64-bit keys of their calls' variants: the pairs sorted by
// key, and a table of open addressing with linear probing from a key to
// its run of pairs, so a look-up costs one or two cache lines instead of a
// binary search over every variant of every log.
class VariantIndex {
public:
    // pairs: (key, log), in any order, repeats allowed.
    explicit VariantIndex(std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs) : pairs_(std::move(pairs)) {
        std::sort(pairs_.begin(), pairs_.end());
        pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
        std::size_t size = 16;
        while (size < 2 * pairs_.size()) size *= 2;
        slots_.assign(size, Slot{});
        for (std::size_t at = 0, end = 0; at < pairs_.size(); at = end) {
            end = at;
            while (end < pairs_.size() && pairs_[end].first == pairs_[at].first) ++end;
            Slot& slot = free_slot(pairs_[at].first);
            slot = {pairs_[at].first, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end)};
        }
    }

    // Each log under the key.
    template <class Each>
    void each(std::uint64_t key, Each&& found) const {
        for (std::size_t i = key & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.begin == slot.end) return;  // an empty slot: the key is not there
            if (slot.key != key) continue;
            for (std::uint32_t p = slot.begin; p != slot.end; ++p) found(pairs_[p].second);
            return;
        }
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t begin = 0, end = 0;  // the run of pairs; empty for a free slot
    };

    Slot& free_slot(std::uint64_t key) {
        std::size_t i = key & (slots_.size() - 1);
        while (slots_[i].begin != slots_[i].end) i = (i + 1) & (slots_.size() - 1);
        return slots_[i];
    }

    std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs_;
    std::vector<Slot> slots_;
};

// Every timed record of the contest in one array, sorted so that the
// records of one pair of stations on a band lie together: first those of
// the station with the lower id, by time, then those of the other. Pairing
// is then a walk along the array (a sort-merge join), and the records a
// station holds of another are one binary search away.
struct PairRecord {
    std::uint64_t key = 0;  // band, lower station, higher station, side (see pair_key)
    long minute = 0;
    std::uint32_t at = 0;         // the QSO, numbered through every log
    // Its log, and whether it is paired yet, kept here so that a walk along
    // the array stays in it.
    std::uint32_t log : 31 = 0;
    std::uint32_t paired : 1 = 0;
    bool operator<(const PairRecord& other) const {
        return key != other.key ? key < other.key : minute != other.minute ? minute < other.minute : at < other.at;
    }
};

constexpr int id_bits = 27;  // station ids; a run holds at most 10,000,000 records

// The side bit is 0 for the records of the lower station of the pair.
std::uint64_t pair_key(int band_index, int own, int other) {
    const auto lower = static_cast<std::uint64_t>(std::min(own, other));
    const auto higher = static_cast<std::uint64_t>(std::max(own, other));
    return (static_cast<std::uint64_t>(band_index) << (2 * id_bits + 1)) | (lower << (id_bits + 1)) | (higher << 1) |
           (own > other ? 1U : 0U);
}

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

class Checker {
public:
    Checker(const std::vector<StationLog>& logs, const CrossCheckSettings& settings)
        : logs_(logs), settings_(settings) {
        intern();
        match_exact(false);
        match_near();
        match_exact(true);
    }

    // The verdicts of each log in turn, handed to each(log, verdicts): only
    // a batch of logs' are held at a time. The matching is done; judging
    // only reads it, so the logs of a batch are judged side by side, and
    // handed over in their order.
    void each_log(const JudgedLog& each, const JudgedLog& side_by_side) const {
        const std::optional<Period> period = settings_.period ? settings_.period : contest_period(logs_);
        const std::size_t workers = worker_count();
        std::vector<edi::StationDupes> dupes(workers, edi::StationDupes(names_.size() + 1));  // and an empty call
        const std::size_t batch = workers == 1 ? 1 : 16 * workers;
        std::vector<std::vector<Verdict>> judged(batch);
        in_batches(
            logs_.size(), workers, batch,
            [&](std::size_t l, std::size_t worker) {
                judge_log(l, period, dupes[worker], judged[l % batch]);
                if (side_by_side) side_by_side(l, judged[l % batch]);
            },
            [&](std::size_t l) { each(l, judged[l % batch]); });
    }

private:
    // The workers of the search for busted calls and of the judging. Work
    // side by side pays from a few tens of thousands of QSOs; each judging
    // worker has a dupe table the size of the stations, and the tables
    // together stay within 256 MiB.
    std::size_t worker_count() const {
        constexpr std::size_t most = 16, table_bytes = std::size_t{256} << 20, worth_it = 20'000;
        if (links_.size() < worth_it) return 1;
        const std::size_t table = (names_.size() + 1) * (sizeof(std::optional<long>) + sizeof(std::size_t));
        return cores_up_to(std::min(most, table_bytes / table));
    }

    void judge_log(std::size_t l, const std::optional<Period>& period, edi::StationDupes& dupes,
                   std::vector<Verdict>& verdicts) const {
        verdicts.clear();
        verdicts.reserve(logs_[l].qsos.size());
        dupes.start_log();
        for (std::size_t q = 0; q < logs_[l].qsos.size(); ++q) {
            const CheckQso& qso = logs_[l].qsos[q];
            const std::uint32_t at = offsets_[l] + static_cast<std::uint32_t>(q);
            const std::size_t station = calls_[at] < 0 ? names_.size() : static_cast<std::size_t>(calls_[at]);
            if (qso.error) {
                dupes.next(station, true, qso.line);
                verdicts.push_back({QsoStatus::error, 0, {}, "the logger marked this record bad"});
                continue;
            }
            // Outside the period a QSO neither counts nor repeats one.
            if (period && qso.minute && (*qso.minute < period->begin || *qso.minute >= period->end)) {
                verdicts.push_back({QsoStatus::out_of_period, 0, {},
                                    "the contest ran " + edi::edi_when(period->begin) + " to " +
                                        edi::edi_when(period->end - 1)});
                continue;
            }
            Verdict verdict = judge(at);
            const bool counts = verdict.status == QsoStatus::confirmed || verdict.status == QsoStatus::unique;
            const edi::RecordStanding standing = dupes.next(station, false, qso.line, counts);
            if (standing.kind == edi::RecordKind::dupe)
                verdict = {QsoStatus::dupe, 0, {}, "repeats line " + std::to_string(standing.first_line)};
            verdicts.push_back(std::move(verdict));
        }
    }

    static int interned(std::string&& name, std::deque<std::string>& names,
                        std::unordered_map<std::string_view, int>& ids) {
        if (const auto known = ids.find(name); known != ids.end()) return known->second;
        names.push_back(std::move(name));
        const int id = static_cast<int>(names.size() - 1);
        ids.emplace(names.back(), id);
        return id;
    }
    int id_of(std::string&& name) { return interned(std::move(name), names_, ids_); }

    // The calls are interned side by side: the calls as logged gathered in
    // shards by their hash, a shard a task, each distinct form named as a
    // station once; then the stations are given their ids in the order a
    // reading one by one meets them (each log's own call, then its
    // records' calls), so the ids, and every order that follows from them,
    // are the same on any number of threads. The records' keys are then
    // made a log a task and sorted side by side.
    void intern() {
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
        if (names_.size() >= (std::size_t{1} << id_bits) || bands.size() > 256)
            throw std::length_error("more stations or bands than a cross-check can number");
        sort_side_by_side(pairs_, workers);
        while (!pairs_.empty() && pairs_.back().key == no_pair) pairs_.pop_back();
        std::sort(stations_.begin(), stations_.end());
    }

    static std::uint64_t station_key(int band, int id) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(band)) << 32) | static_cast<std::uint32_t>(id);
    }

    // The log of a station on a band, or -1.
    int station(int band, int id) const {
        const std::uint64_t key = station_key(band, id);
        const auto found = std::lower_bound(stations_.begin(), stations_.end(), std::make_pair(key, -1));
        return found != stations_.end() && found->first == key ? found->second : -1;
    }

    int log_of(std::uint32_t at) const { return static_cast<int>(log_of_[at]); }
    const CheckQso& qso_at(std::uint32_t at) const { return logs_[log_of_[at]].qsos[at - offsets_[log_of_[at]]]; }

    // The station a record logged, from its key.
    static int called(const PairRecord& r) {
        constexpr std::uint64_t id_mask = (std::uint64_t{1} << id_bits) - 1;
        return static_cast<int>((r.key & 1U) != 0 ? (r.key >> (id_bits + 1)) & id_mask : (r.key >> 1) & id_mask);
    }

    // Log l's records of a station, by time.
    std::pair<std::size_t, std::size_t> run_span(int l, int call) const {
        const std::uint64_t key = pair_key(band_index_[l], self_[l], call);
        const auto first = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                            [](const PairRecord& r, std::uint64_t k) { return r.key < k; });
        auto last = first;
        while (last != pairs_.end() && last->key == key) ++last;
        return {static_cast<std::size_t>(first - pairs_.begin()), static_cast<std::size_t>(last - pairs_.begin())};
    }
    Run run(int l, int call) {
        const auto [first, last] = run_span(l, call);
        return {pairs_.data() + first, pairs_.data() + last};
    }

    static bool free(const PairRecord* r) { return r->paired == 0; }

    void link(const Candidate& c, Link on_x, Link on_y) {
        links_[c.x->at] = {c.y->at, on_x};
        links_[c.y->at] = {c.x->at, on_y};
        c.x->paired = c.y->paired = 1;
    }

    // The free records among ys nearest in time to the minute, at most
    // `most` minutes away, a few on either side.
    static void nearest_free(Run ys, long minute, long most, PairRecord* x, std::vector<Candidate>& out) {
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
    bool before(int a, int b) const {
        const std::string& x = names_[self_[a]];
        const std::string& y = names_[self_[b]];
        return x != y ? x < y : a < b;
    }

    // The end of the run of records sharing `at`'s key, masked by `mask`.
    PairRecord* run_end(PairRecord* at, std::uint64_t mask) {
        PairRecord* end = at;
        PairRecord* last = pairs_.data() + pairs_.size();
        while (end != last && (end->key & mask) == (at->key & mask)) ++end;
        return end;
    }

    // Pairs each station's records of another with that one's records of
    // it, the nearest in time first, the candidates taken from the side of
    // the log given first. The first pass takes pairs within the window;
    // the second (late) the free records left, however far apart.
    void match_exact(bool late) {
        const long most = late ? std::numeric_limits<long>::max() / 2 : settings_.window;
        PairRecord* last = pairs_.data() + pairs_.size();
        for (PairRecord* begin = pairs_.data(); begin != last;) {
            PairRecord* end = run_end(begin, ~std::uint64_t{1});
            PairRecord* split = run_end(begin, ~std::uint64_t{0});
            const Run lower{begin, split}, higher{split, end};
            begin = end;
            if (higher.first == higher.second || lower.first == lower.second) continue;
            const int a = static_cast<int>(lower.first->log), b = static_cast<int>(higher.first->log);
            const Run xs = a < b ? lower : higher, ys = a < b ? higher : lower;
            const int l = std::min(a, b), other = std::max(a, b);
            scratch_.clear();
            for (PairRecord* x = xs.first; x != xs.second; ++x)
                if (free(x)) nearest_free(ys, x->minute, most, x, scratch_);
            // Nearest first; ties by time, from the side of the earlier call.
            const bool mine_first = before(l, other);
            const auto order = [&](const Candidate& c) {
                return mine_first ? std::make_tuple(c.gap, c.x->minute, c.x->at, c.y->minute, c.y->at)
                                  : std::make_tuple(c.gap, c.y->minute, c.y->at, c.x->minute, c.x->at);
            };
            if (scratch_.size() > 1)
                std::sort(scratch_.begin(), scratch_.end(),
                          [&](const Candidate& p, const Candidate& q) { return order(p) < order(q); });
            for (const Candidate& c : scratch_)
                if (free(c.x) && free(c.y)) {
                    const Link kind = c.gap <= settings_.window ? Link::exact : Link::late;
                    link(c, kind, kind);
                }
        }
    }

    // Each call without a log of its own, with the locator logged: how
    // many logs record it so.
    struct Seen {
        int band = 0, call = 0, locator = 0, logs = 0;
        auto key() const { return std::make_tuple(band, call, locator); }
    };

    void count_quorum() {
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

    int locator_id(std::string_view locator) { return interned(text::uppercase(locator), locators_, locator_ids_); }

    // How many logs besides this one log the call at the locator, where
    // the call sent no log.
    int others_logging(int band, int call, int locator) const {
        const Seen key{band, call, locator, 0};
        const auto found = std::lower_bound(quorum_.begin(), quorum_.end(), key,
                                            [](const Seen& a, const Seen& b) { return a.key() < b.key(); });
        return found != quorum_.end() && found->key() == key.key() ? found->logs - 1 : 0;
    }

    // A call logged alike at one locator by `quorum` logs besides this one.
    bool real_station(int band, int call, int locator) const {
        return others_logging(band, call, locator) >= settings_.quorum;
    }
    // The same for a locator in upper case, which is never a station's when
    // no log records a call without a log there.
    bool real_station(int band, int call, const std::string& locator) const {
        const auto found = locator_ids_.find(locator);
        return found != locator_ids_.end() && real_station(band, call, found->second);
    }

    void index_near() {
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

    using NearMemo = std::unordered_map<std::uint64_t, std::vector<int>>;  // (band, call) -> near_logs

    // Every pair of free records that may be a busted call, for the records
    // in [begin, end), which holds whole runs.
    void near_candidates(PairRecord* begin, PairRecord* last, std::vector<Candidate>& all) {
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

    // The logs on the band of stations near the call, found once per call.
    const std::vector<int>& near_logs(int band, int call, NearMemo& memo) const {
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

    // Busted calls: each free record against the free records of the
    // stations near the call it logged, taken best evidence first.
    void match_near() {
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

    bool good_home(int l) const { return good_homes_[l]; }

    // The rule's points from this log's locator, with a note when the
    // locator cannot be measured.
    void measured(int l, const CheckQso& qso, Verdict& verdict) const {
        if (!good_home(l)) {
            add_note(verdict, "no six-character PWWLo in this log to measure from");
            return;
        }
        if (qso.locator().empty()) {
            add_note(verdict, "no locator logged");
            return;
        }
        const scoring::Measured m = scoring::measure(settings_.rule, logs_[l].band, homes_[l], qso.locator());
        if (!m.problem.empty()) {
            add_note(verdict, m.problem);
            return;
        }
        verdict.km = m.km;
        verdict.points = m.points;
        if (m.square) add_note(verdict, "4-character locator");
    }

    static void add_note(Verdict& verdict, const std::string& text) {
        verdict.note += (verdict.note.empty() ? "" : "; ") + text;
    }

    // The other station's record as the note names it, appended to the
    // note being written, which is then made once.
    void append_reference(std::string& text, std::uint32_t at) const {
        const CheckQso& qso = qso_at(at);
        append_record_reference(text, logs_[log_of(at)], qso, logged_when(qso));
    }

    // That record, as a verdict keeps it.
    Verdict::Record record_of(std::uint32_t at) const {
        const std::uint32_t l = log_of_[at];
        return {l, at - offsets_[l]};
    }

    // A note: its start, then the reference to the record at `at`.
    std::string noted(std::string start, std::uint32_t at) const {
        append_reference(start, at);
        return start;
    }

    Verdict unmatched(std::uint32_t at) const {
        const int l = log_of(at);
        const CheckQso& qso = qso_at(at);
        const int call = calls_[at];
        const int other = call < 0 || call == self_[l] ? -1 : station(logs_[l].band, call);
        Verdict verdict;
        if (other < 0) {
            verdict.status = QsoStatus::unique;
            measured(l, qso, verdict);
            if (call >= 0 && call != self_[l]) {
                const auto locator = locator_ids_.find(text::uppercase(qso.locator()));
                const int others =
                    locator == locator_ids_.end() ? 0 : others_logging(logs_[l].band, call, locator->second);
                if (others >= settings_.quorum)
                    add_note(verdict, std::to_string(others) + " other logs hold " + names_[call] + " at " +
                                          text::uppercase(qso.locator()));
            }
            return verdict;
        }
        verdict.status = QsoStatus::not_in_log;
        const auto [first, last] = run_span(other, self_[l]);
        const PairRecord* ys = pairs_.data() + first;
        const PairRecord* ys_end = pairs_.data() + last;
        if (!qso.minute) {
            verdict.note = "no good date and time to match";
        } else if (ys == ys_end) {
            verdict.note = logs_[other].call + "'s log holds no QSO with " + logs_[l].call;
        } else {
            const PairRecord* best = ys;
            for (const PairRecord* it = ys; it != ys_end; ++it)
                if (std::labs(it->minute - *qso.minute) < std::labs(best->minute - *qso.minute)) best = it;
            verdict.note = "nearest record " + std::to_string(std::labs(best->minute - *qso.minute)) +
                           " minutes from this: ";
            append_reference(verdict.note, best->at);
            verdict.decided_by = record_of(best->at);
            if (const Match& used = links_[best->at]; used.kind != Link::none && log_of(used.at) == l)
                verdict.note += "; it is line " + std::to_string(qso_at(used.at).line) + "'s QSO";
        }
        return verdict;
    }

    // This side logged the other's call right: its own copy is judged.
    Verdict paired(std::uint32_t at, const Match& match) const {
        const int l = log_of(at), them = log_of(match.at);
        const CheckQso& qso = qso_at(at);
        const StationLog& other = logs_[them];
        const CheckQso& theirs = qso_at(match.at);
        Verdict verdict;
        if (good_home(them) && !text::same_ignoring_case(qso.locator(), homes_[them])) {
            verdict.status = QsoStatus::wrong_locator;
            verdict.note = noted("the locator is " + other.locator + ": ", match.at);
            return verdict;
        }
        const bool serial = serial_agrees(qso.received_serial(), theirs.sent_serial());
        const bool report = report_agrees(qso.received_rst(), theirs.sent_rst());
        const auto serial_text = [&] {
            return glued({"serial ", qso.received_serial(), " logged, ", theirs.sent_serial(), " sent"});
        };
        const auto report_text = [&] {
            return glued({"report ", qso.received_rst(), " logged, ", theirs.sent_rst(), " sent"});
        };
        if (!serial && settings_.serial == ExchangeRule::lose) {
            verdict.status = QsoStatus::wrong_serial;
            verdict.note = noted(serial_text() + ": ", match.at);
            if (!report) add_note(verdict, report_text());
            return verdict;
        }
        if (!report && settings_.report == ExchangeRule::lose) {
            verdict.status = QsoStatus::wrong_report;
            verdict.note = noted(report_text() + ": ", match.at);
            if (!serial) add_note(verdict, serial_text());
            return verdict;
        }
        verdict.status = QsoStatus::confirmed;
        verdict.note = noted("by ", match.at);
        const std::size_t named = verdict.note.size();
        measured(l, qso, verdict);
        if (!good_home(them)) add_note(verdict, other.call + "'s log gives no six-character PWWLo to compare");
        if (!serial) add_note(verdict, serial_text());
        if (!report) add_note(verdict, report_text());
        verdict.remarked = verdict.note.size() > named;
        return verdict;
    }

    Verdict judge(std::uint32_t at) const {
        const Match& match = links_[at];
        switch (match.kind) {
        case Link::none: return unmatched(at);
        case Link::busted:
            return {QsoStatus::busted_call, 0, {}, noted("the call is " + logs_[log_of(match.at)].call + ": ", match.at),
                    record_of(match.at)};
        case Link::late: {
            const long gap = std::labs(*qso_at(at).minute - *qso_at(match.at).minute);
            return {QsoStatus::time_mismatch, 0, {}, noted(std::to_string(gap) + " minutes from ", match.at),
                    record_of(match.at)};
        }
        case Link::exact:
        case Link::right: {
            Verdict verdict = paired(at, match);
            verdict.decided_by = record_of(match.at);
            return verdict;
        }
        }
        return {};
    }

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
    std::optional<VariantIndex> near_index_;                         // variant key -> logs
    std::vector<Candidate> scratch_;
};

// A TDate day, YYYYMMDD or YYMMDD.
std::optional<long> day_of(std::string_view date) { return edi::edi_minute(date, "0000"); }

}  // namespace

std::optional<Period> contest_period(const std::vector<StationLog>& logs) {
    std::vector<std::string_view> tdates;
    tdates.reserve(logs.size());
    for (const StationLog& log : logs) tdates.emplace_back(log.tdate);
    return contest_period(tdates);
}

std::optional<Period> contest_period(const std::vector<std::string_view>& tdates) {
    std::map<std::pair<long, long>, int> counts;
    for (const std::string_view tdate : tdates) {
        const std::optional<long> first = day_of(edi::value_part(tdate, 0));
        const std::string second = edi::value_part(tdate, 1);
        const std::optional<long> last = second.empty() ? first : day_of(second);
        if (first && last && *last >= *first) ++counts[{*first, *last + 1440}];
    }
    std::optional<Period> best;
    int most = 0;
    for (const auto& [days, count] : counts)
        if (count > most) {
            most = count;
            best = Period{days.first, days.second};
        }
    return best;
}

void append_record_reference(std::string& text, const StationLog& log, const CheckQso& qso, std::string_view when) {
    char line[24];
    const char* const digits = std::to_chars(line, line + sizeof line, qso.line).ptr;
    const std::string_view rst = qso.sent_rst(), serial = qso.sent_serial();
    text.reserve(text.size() + log.call.size() + when.size() + qso.call().size() + rst.size() + serial.size() +
                 log.locator.size() + 48);
    using namespace std::string_view_literals;
    for (const std::string_view part : {std::string_view(log.call), " line "sv,
                                        std::string_view(line, static_cast<std::size_t>(digits - line)), ": "sv, when,
                                        ", "sv, qso.call()})
        text.append(part);
    if (!rst.empty() || !serial.empty()) {
        text.append(", sent ").append(rst);
        if (!rst.empty() && !serial.empty()) text.push_back(' ');
        text.append(serial);
    }
    text.append(", ").append(log.locator.empty() ? "no PWWLo"sv : std::string_view(log.locator));
}

std::string record_reference(const StationLog& log, const CheckQso& qso) {
    return record_reference(log, qso, logged_when(qso));
}

std::string record_reference(const StationLog& log, const CheckQso& qso, std::string_view when) {
    std::string text;
    append_record_reference(text, log, qso, when);
    return text;
}

bool near_call(std::string_view logged, std::string_view sender, edi::CallIdentity identity) {
    return near_stations(edi::station_of(logged, identity), edi::station_of(sender, identity));
}

void cross_check_each(const std::vector<StationLog>& logs, const CrossCheckSettings& settings, const JudgedLog& each,
                      const JudgedLog& side_by_side) {
    Checker(logs, settings).each_log(each, side_by_side);
}

std::vector<std::vector<Verdict>> cross_check(const std::vector<StationLog>& logs, const CrossCheckSettings& settings) {
    std::vector<std::vector<Verdict>> all(logs.size());
    cross_check_each(logs, settings, [&](std::size_t l, std::vector<Verdict>& verdicts) { all[l] = std::move(verdicts); });
    return all;
}

}  // namespace qrb::crosscheck
