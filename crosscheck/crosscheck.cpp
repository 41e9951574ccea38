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
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "edi/dupes.h"
#include "edi/edireader.h"
#include "scoring/locator.h"
#include "text/ascii.h"
#include "text/whole.h"

namespace qrb::crosscheck {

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
    const std::size_t start = serial.find_first_of("0123456789");
    if (start == std::string_view::npos) return {};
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

bool report_agrees(const std::string& received, const std::string& sent) {
    if (sent.empty()) return true;
    const std::optional<int> a = text::whole_number(received, 0, 1 << 30), b = text::whole_number(sent, 0, 1 << 30);
    if (a && b) return *a == *b;
    return text::uppercase(received) == text::uppercase(sent);
}

// A record of a log with a good time and a call: sorted by call, then time.
struct Rec {
    int call = 0;
    long minute = 0;
    int q = 0;
    bool operator<(const Rec& other) const {
        return call != other.call ? call < other.call : minute != other.minute ? minute < other.minute : q < other.q;
    }
};

// How a record was paired: with the exact call within the window, as the
// busted side or the right side of a busted call, or outside the window.
enum class Link : std::uint8_t { none, exact, busted, right, late };

struct Match {
    int log = -1;
    int q = -1;
    Link kind = Link::none;
};

// A pair of records that may be one QSO; x in log a, y in log b.
struct Candidate {
    int a = 0, qa = 0, b = 0, qb = 0;
    long gap = 0;
    bool locator = false, serial = false;  // what agrees with a busted call
};

class Checker {
public:
    Checker(const std::vector<StationLog>& logs, const CrossCheckSettings& settings)
        : logs_(logs), settings_(settings) {
        intern();
        for (std::size_t l = 0; l < logs_.size(); ++l) match_exact(static_cast<int>(l), false);
        match_near();
        for (std::size_t l = 0; l < logs_.size(); ++l) match_exact(static_cast<int>(l), true);
    }

    std::vector<std::vector<Verdict>> verdicts() const {
        const std::optional<Period> period = settings_.period ? settings_.period : contest_period(logs_);
        std::vector<std::vector<Verdict>> all(logs_.size());
        for (std::size_t l = 0; l < logs_.size(); ++l) {
            all[l].reserve(logs_[l].qsos.size());
            edi::DupeRule dupes(settings_.identity);
            for (std::size_t q = 0; q < logs_[l].qsos.size(); ++q) {
                const CheckQso& qso = logs_[l].qsos[q];
                if (qso.error) {
                    dupes.next(qso.call, true, qso.line);
                    all[l].push_back({QsoStatus::error, 0, {}, "the logger marked this record bad"});
                    continue;
                }
                // Outside the period a QSO neither counts nor repeats one.
                if (period && qso.minute && (*qso.minute < period->begin || *qso.minute >= period->end)) {
                    all[l].push_back({QsoStatus::out_of_period, 0, {},
                                      "the contest ran " + edi::edi_when(period->begin) + " to " +
                                          edi::edi_when(period->end - 1)});
                    continue;
                }
                Verdict verdict = judge(static_cast<int>(l), static_cast<int>(q));
                const bool counts = verdict.status == QsoStatus::confirmed || verdict.status == QsoStatus::unique;
                const edi::RecordStanding standing = dupes.next(qso.call, false, qso.line, counts);
                if (standing.kind == edi::RecordKind::dupe)
                    verdict = {QsoStatus::dupe, 0, {}, "repeats line " + std::to_string(standing.first_line)};
                all[l].push_back(std::move(verdict));
            }
        }
        return all;
    }

private:
    int id_of(std::string&& name) {
        if (const auto known = ids_.find(name); known != ids_.end()) return known->second;
        names_.push_back(std::move(name));
        const int id = static_cast<int>(names_.size() - 1);
        ids_.emplace(names_.back(), id);
        return id;
    }

    void intern() {
        const std::size_t n = logs_.size();
        self_.resize(n);
        homes_.resize(n);
        good_homes_.resize(n);
        calls_.resize(n);
        recs_.resize(n);
        links_.resize(n);
        for (std::size_t l = 0; l < n; ++l) {
            const StationLog& log = logs_[l];
            self_[l] = id_of(edi::station_of(log.call, settings_.identity));
            homes_[l] = text::uppercase(log.locator);
            good_homes_[l] = homes_[l].size() == 6 && scoring::first_bad_place(homes_[l]) == 0;
            stations_.emplace_back(station_key(log.band, self_[l]), static_cast<int>(l));
            calls_[l].assign(log.qsos.size(), -1);
            links_[l].assign(log.qsos.size(), Match{});
            for (std::size_t q = 0; q < log.qsos.size(); ++q) {
                const CheckQso& qso = log.qsos[q];
                if (qso.error || qso.call.empty()) continue;
                const int call = id_of(edi::station_of(qso.call, settings_.identity));
                calls_[l][q] = call;
                if (qso.minute && call != self_[l]) recs_[l].push_back({call, *qso.minute, static_cast<int>(q)});
            }
            std::sort(recs_[l].begin(), recs_[l].end());
        }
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

    // Log l's records of a station, by time.
    std::pair<const Rec*, const Rec*> run(int l, int call) const {
        const std::vector<Rec>& recs = recs_[l];
        const auto range = std::equal_range(recs.begin(), recs.end(), Rec{call, 0, 0},
                                            [](const Rec& a, const Rec& b) { return a.call < b.call; });
        return {recs.data() + (range.first - recs.begin()), recs.data() + (range.second - recs.begin())};
    }

    bool free(int l, int q) const { return links_[l][q].kind == Link::none; }

    void link(const Candidate& c, Link on_a, Link on_b) {
        links_[c.a][c.qa] = {c.b, c.qb, on_a};
        links_[c.b][c.qb] = {c.a, c.qa, on_b};
    }

    // The free records of log b among ys nearest in time to the minute, at most
    // `most` minutes away, a few on either side.
    void nearest_free(int b, const Rec* ys, const Rec* end, long minute, long most, Candidate base,
                      std::vector<Candidate>& out) const {
        const Rec* at = std::lower_bound(ys, end, minute, [](const Rec& r, long m) { return r.minute < m; });
        const Rec* low = at - std::min<std::ptrdiff_t>(at - ys, scanned);
        const Rec* high = at + std::min<std::ptrdiff_t>(end - at, scanned);
        std::size_t found = 0;
        for (const Rec* it = at; it != low && found < neighbours;) {
            --it;
            if (minute - it->minute > most) break;
            if (!free(b, it->q)) continue;
            base.qb = it->q;
            base.gap = minute - it->minute;
            out.push_back(base);
            ++found;
        }
        found = 0;
        for (const Rec* it = at; it != high && found < neighbours; ++it) {
            if (it->minute - minute > most) break;
            if (!free(b, it->q)) continue;
            base.qb = it->q;
            base.gap = it->minute - minute;
            out.push_back(base);
            ++found;
        }
    }

    // The logs' own calls as the identity rule names them, for ties.
    bool before(int a, int b) const {
        const std::string& x = names_[self_[a]];
        const std::string& y = names_[self_[b]];
        return x != y ? x < y : a < b;
    }

    // Pairs log l's records of each station with that station's records of
    // l, the nearest in time first. Each pair of logs is seen once. The
    // first pass takes pairs within the window; the second (late) the free
    // records left, however far apart.
    void match_exact(int l, bool late) {
        const std::vector<Rec>& recs = recs_[l];
        const int band = logs_[l].band;
        const long most = late ? std::numeric_limits<long>::max() / 2 : settings_.window;
        for (std::size_t begin = 0, end = 0; begin < recs.size(); begin = end) {
            end = begin;
            while (end < recs.size() && recs[end].call == recs[begin].call) ++end;
            const int other = station(band, recs[begin].call);
            if (other <= l) continue;
            const auto [ys, ys_end] = run(other, self_[l]);
            if (ys == ys_end) continue;
            scratch_.clear();
            for (std::size_t x = begin; x < end; ++x)
                if (free(l, recs[x].q))
                    nearest_free(other, ys, ys_end, recs[x].minute, most, {l, recs[x].q, other, 0, 0, false, false},
                                 scratch_);
            // Nearest first; ties by time, from the side of the earlier call.
            const bool mine_first = before(l, other);
            const auto order = [&](const Candidate& c) {
                const long x = *logs_[l].qsos[c.qa].minute, y = *logs_[other].qsos[c.qb].minute;
                return mine_first ? std::make_tuple(c.gap, x, c.qa, y, c.qb) : std::make_tuple(c.gap, y, c.qb, x, c.qa);
            };
            if (scratch_.size() > 1)
                std::sort(scratch_.begin(), scratch_.end(),
                          [&](const Candidate& a, const Candidate& b) { return order(a) < order(b); });
            for (const Candidate& c : scratch_)
                if (free(c.a, c.qa) && free(c.b, c.qb)) {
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
        for (std::size_t l = 0; l < logs_.size(); ++l) {
            const int band = logs_[l].band;
            for (const Rec& r : recs_[l])
                if (station(band, r.call) < 0)
                    seen.push_back({band, r.call, locator_id(logs_[l].qsos[r.q].locator), static_cast<int>(l)});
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

    int locator_id(const std::string& locator) { return id_of("@" + text::uppercase(locator)); }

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

    void index_near() {
        for (std::size_t l = 0; l < logs_.size(); ++l) {
            const int band = logs_[l].band;
            const std::string& call = names_[self_[l]];
            deletions(call, [&](std::string_view variant) { near_index_.emplace_back(hashed(band, variant), l); });
            if (settings_.identity == edi::CallIdentity::distinct)
                near_index_.emplace_back(hashed(band, "/" + std::string(edi::base_call(call))), l);
        }
        std::sort(near_index_.begin(), near_index_.end());
        near_index_.erase(std::unique(near_index_.begin(), near_index_.end()), near_index_.end());
    }

    // The logs on the band of stations near the call, found once per call.
    const std::vector<int>& near_logs(int band, int call) {
        const auto [known, fresh] = near_memo_.try_emplace(station_key(band, call));
        std::vector<int>& found = known->second;
        if (!fresh) return found;
        const auto gather = [&](std::string_view variant) {
            const std::uint64_t key = hashed(band, variant);
            for (auto it = std::lower_bound(near_index_.begin(), near_index_.end(), std::make_pair(key, std::size_t{0}));
                 it != near_index_.end() && it->first == key; ++it)
                found.push_back(static_cast<int>(it->second));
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
        std::vector<Candidate> all;
        for (std::size_t at = 0; at < logs_.size(); ++at) {
            const int l = static_cast<int>(at);
            const int band = logs_[l].band;
            const std::vector<Rec>& recs = recs_[l];
            for (std::size_t begin = 0, end = 0; begin < recs.size(); begin = end) {
                end = begin;
                while (end < recs.size() && recs[end].call == recs[begin].call) ++end;
                const int call = recs[begin].call;
                const bool has_log = station(band, call) >= 0;
                bool any_free = false;
                for (std::size_t x = begin; x < end && !any_free; ++x) any_free = free(l, recs[x].q);
                if (!any_free || names_[call].size() > longest_near_call) continue;
                const std::vector<int>& near = near_logs(band, call);
                for (std::size_t x = begin; x < end; ++x) {
                    const CheckQso& qso = logs_[l].qsos[recs[x].q];
                    if (!free(l, recs[x].q) ||
                        (!has_log && real_station(band, call, locator_id(qso.locator))))
                        continue;
                    const std::string locator = text::uppercase(qso.locator);
                    for (const int other : near) {
                        if (other == l) continue;
                        const auto [ys, ys_end] = run(other, self_[l]);
                        const std::size_t first = scratch_.size();
                        nearest_free(other, ys, ys_end, recs[x].minute, settings_.window,
                                     {l, recs[x].q, other, 0, 0, false, false}, scratch_);
                        for (std::size_t c = first; c < scratch_.size(); ++c) {
                            Candidate& candidate = scratch_[c];
                            // Only the locator logged being the station's own makes it a bust.
                            candidate.locator = good_home(other) && locator == homes_[other];
                            if (!candidate.locator) continue;
                            const std::string_view sent = serial_number(logs_[other].qsos[candidate.qb].sent_serial);
                            candidate.serial = !sent.empty() && serial_number(qso.received_serial) == sent;
                            if (candidate.locator) all.push_back(candidate);
                        }
                        scratch_.resize(first);
                    }
                }
            }
        }
        // The serial agreeing, then the nearer time; then by the calls and
        // lines, whatever the order of the logs.
        const auto order = [&](const Candidate& c) {
            return std::make_tuple(!c.serial, c.gap, std::cref(names_[self_[c.a]]),
                                   logs_[c.a].qsos[c.qa].line, std::cref(names_[self_[c.b]]), logs_[c.b].qsos[c.qb].line);
        };
        std::sort(all.begin(), all.end(), [&](const Candidate& a, const Candidate& b) { return order(a) < order(b); });
        for (const Candidate& c : all)
            if (free(c.a, c.qa) && free(c.b, c.qb)) link(c, Link::busted, Link::right);
    }

    bool good_home(int l) const { return good_homes_[l]; }

    // The rule's points from this log's locator, with a note when the
    // locator cannot be measured.
    void measured(int l, const CheckQso& qso, Verdict& verdict) const {
        if (!good_home(l)) {
            add_note(verdict, "no six-character PWWLo in this log to measure from");
            return;
        }
        if (qso.locator.empty()) {
            add_note(verdict, "no locator logged");
            return;
        }
        const scoring::Measured m = scoring::measure(settings_.rule, logs_[l].band, homes_[l], qso.locator);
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

    std::string reference(int l, int q) const { return record_reference(logs_[l], logs_[l].qsos[q]); }

    Verdict unmatched(int l, int q) const {
        const CheckQso& qso = logs_[l].qsos[q];
        const int call = calls_[l][q];
        const int other = call < 0 || call == self_[l] ? -1 : station(logs_[l].band, call);
        Verdict verdict;
        if (other < 0) {
            verdict.status = QsoStatus::unique;
            measured(l, qso, verdict);
            if (call >= 0 && call != self_[l]) {
                const auto locator = ids_.find("@" + text::uppercase(qso.locator));
                const int others =
                    locator == ids_.end() ? 0 : others_logging(logs_[l].band, call, locator->second);
                if (others >= settings_.quorum)
                    add_note(verdict, std::to_string(others) + " other logs hold " + names_[call] + " at " +
                                          text::uppercase(qso.locator));
            }
            return verdict;
        }
        verdict.status = QsoStatus::not_in_log;
        const auto [ys, ys_end] = run(other, self_[l]);
        if (!qso.minute) {
            verdict.note = "no good date and time to match";
        } else if (ys == ys_end) {
            verdict.note = logs_[other].call + "'s log holds no QSO with " + logs_[l].call;
        } else {
            const Rec* best = ys;
            for (const Rec* it = ys; it != ys_end; ++it)
                if (std::labs(it->minute - *qso.minute) < std::labs(best->minute - *qso.minute)) best = it;
            verdict.note = "nearest record " + std::to_string(std::labs(best->minute - *qso.minute)) +
                           " minutes from this: " + reference(other, best->q);
            verdict.decided_by = record_of(other, best->q);
            if (const Match& used = links_[other][best->q]; used.log == l)
                verdict.note += "; it is line " + std::to_string(logs_[l].qsos[used.q].line) + "'s QSO";
        }
        return verdict;
    }

    // This side logged the other's call right: its own copy is judged.
    Verdict paired(int l, int q, const Match& match) const {
        const CheckQso& qso = logs_[l].qsos[q];
        const StationLog& other = logs_[match.log];
        const CheckQso& theirs = other.qsos[match.q];
        const std::string ref = reference(match.log, match.q);
        Verdict verdict;
        if (good_home(match.log) && text::uppercase(qso.locator) != homes_[match.log]) {
            verdict.status = QsoStatus::wrong_locator;
            verdict.note = "the locator is " + other.locator + ": " + ref;
            return verdict;
        }
        const bool serial = serial_agrees(qso.received_serial, theirs.sent_serial);
        const bool report = report_agrees(qso.received_rst, theirs.sent_rst);
        const std::string serial_text = "serial " + qso.received_serial + " logged, " + theirs.sent_serial + " sent";
        const std::string report_text = "report " + qso.received_rst + " logged, " + theirs.sent_rst + " sent";
        if (!serial && settings_.serial == ExchangeRule::lose) {
            verdict.status = QsoStatus::wrong_serial;
            verdict.note = serial_text + ": " + ref;
            if (!report) add_note(verdict, report_text);
            return verdict;
        }
        if (!report && settings_.report == ExchangeRule::lose) {
            verdict.status = QsoStatus::wrong_report;
            verdict.note = report_text + ": " + ref;
            if (!serial) add_note(verdict, serial_text);
            return verdict;
        }
        verdict.status = QsoStatus::confirmed;
        verdict.note = "by " + ref;
        const std::size_t named = verdict.note.size();
        measured(l, qso, verdict);
        if (!good_home(match.log)) add_note(verdict, other.call + "'s log gives no six-character PWWLo to compare");
        if (!serial) add_note(verdict, serial_text);
        if (!report) add_note(verdict, report_text);
        verdict.remarked = verdict.note.size() > named;
        return verdict;
    }

    static Verdict::Record record_of(int l, int q) {
        return {static_cast<std::size_t>(l), static_cast<std::size_t>(q)};
    }

    Verdict judge(int l, int q) const {
        const Match& match = links_[l][q];
        switch (match.kind) {
        case Link::none: return unmatched(l, q);
        case Link::busted:
            return {QsoStatus::busted_call, 0, {},
                    "the call is " + logs_[match.log].call + ": " + reference(match.log, match.q),
                    record_of(match.log, match.q)};
        case Link::late: {
            const long gap = std::labs(*logs_[l].qsos[q].minute - *logs_[match.log].qsos[match.q].minute);
            return {QsoStatus::time_mismatch, 0, {},
                    std::to_string(gap) + " minutes from " + reference(match.log, match.q),
                    record_of(match.log, match.q)};
        }
        case Link::exact:
        case Link::right: {
            Verdict verdict = paired(l, q, match);
            verdict.decided_by = record_of(match.log, match.q);
            return verdict;
        }
        }
        return {};
    }

    const std::vector<StationLog>& logs_;
    const CrossCheckSettings& settings_;
    std::deque<std::string> names_;                   // interned stations and "@" locators, by id
    std::unordered_map<std::string_view, int> ids_;  // views names_
    std::vector<int> self_;                           // each log's own station
    std::vector<std::string> homes_;                  // PWWLo in upper case, by log
    std::vector<bool> good_homes_;                    // a six-character locator to measure from
    std::vector<std::pair<std::uint64_t, int>> stations_;  // (band, station) -> log, sorted
    std::vector<std::vector<int>> calls_;             // each QSO's station, -1 for none
    std::vector<std::vector<Rec>> recs_;              // by log: its timed records, by station and time
    std::vector<std::vector<Match>> links_;           // by log and QSO
    std::vector<Seen> quorum_;                        // sorted by key
    std::vector<std::pair<std::uint64_t, std::size_t>> near_index_;  // variant key -> log
    std::unordered_map<std::uint64_t, std::vector<int>> near_memo_;   // (band, call) -> near_logs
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

std::string record_reference(const StationLog& log, const CheckQso& qso) {
    if (!qso.when.empty()) return record_reference(log, qso, qso.when);
    return record_reference(log, qso, qso.minute ? edi::edi_when(*qso.minute) : "no time");
}

std::string record_reference(const StationLog& log, const CheckQso& qso, std::string_view when) {
    char line[24];
    const std::to_chars_result digits = std::to_chars(line, line + sizeof line, qso.line);
    std::string text;
    text.reserve(96);
    text.append(log.call).append(" line ").append(line, static_cast<std::size_t>(digits.ptr - line)).append(": ");
    text.append(when).append(", ").append(qso.call);
    if (!qso.sent_rst.empty() || !qso.sent_serial.empty()) {
        text.append(", sent ").append(qso.sent_rst);
        if (!qso.sent_rst.empty() && !qso.sent_serial.empty()) text.append(" ");
        text.append(qso.sent_serial);
    }
    return text.append(", ").append(log.locator.empty() ? std::string_view("no PWWLo") : std::string_view(log.locator));
}

bool near_call(std::string_view logged, std::string_view sender, edi::CallIdentity identity) {
    return near_stations(edi::station_of(logged, identity), edi::station_of(sender, identity));
}

std::vector<std::vector<Verdict>> cross_check(const std::vector<StationLog>& logs, const CrossCheckSettings& settings) {
    return Checker(logs, settings).verdicts();
}

}  // namespace qrb::crosscheck
