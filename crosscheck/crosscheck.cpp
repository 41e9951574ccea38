// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/crosscheck.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "edi/dupes.h"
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
    }
    return "";
}

namespace {

// The call with a /P, /M or /A suffix taken off.
std::string_view base_call(std::string_view call) {
    for (const std::string_view suffix : {"/P", "/M", "/A"})
        if (call.size() > suffix.size() && call.ends_with(suffix)) return call.substr(0, call.size() - suffix.size());
    return call;
}

// True when the two differ by exactly one substitution, insertion or deletion.
bool one_edit(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    if (a.size() - b.size() > 1) return false;
    std::size_t n = 0;
    while (n < b.size() && a[n] == b[n]) ++n;
    if (a.size() == b.size()) return n < a.size() && a.substr(n + 1) == b.substr(n + 1);
    return a.substr(n + 1) == b.substr(n);
}

// A station's records with one other station, by time: (minute, QSO index).
using Times = std::vector<std::pair<long, int>>;

// The entry of `times` nearest to minute within the window, or -1.
int nearest(const Times& times, long minute, long window) {
    const auto after = std::lower_bound(times.begin(), times.end(), std::make_pair(minute, -1));
    long best = window + 1;
    int found = -1;
    if (after != times.end() && after->first - minute < best) {
        best = after->first - minute;
        found = after->second;
    }
    if (after != times.begin() && minute - std::prev(after)->first < best) found = std::prev(after)->second;
    return found;
}

// The minutes between `minute` and the nearest entry of times; -1 when empty.
long gap(const Times& times, long minute) {
    long best = -1;
    for (const auto& [at, qso] : times)
        if (best < 0 || std::labs(at - minute) < best) best = std::labs(at - minute);
    return best;
}

struct Partner {
    int log = -1;       // the log of the station this QSO was with; -1 when that station sent none
    bool near = false;  // found by a near call: the call logged is busted
};

class Checker {
public:
    Checker(const std::vector<StationLog>& logs, const CrossCheckSettings& settings)
        : logs_(logs), settings_(settings) {
        index();
        for (std::size_t l = 0; l < logs_.size(); ++l) {
            partners_.emplace_back();
            for (std::size_t q = 0; q < logs_[l].qsos.size(); ++q) partners_[l].push_back(identify(l, q));
        }
        pair_index();
    }

    std::vector<std::vector<Verdict>> verdicts() {
        std::vector<std::vector<Verdict>> all(logs_.size());
        for (std::size_t l = 0; l < logs_.size(); ++l) {
            all[l].reserve(logs_[l].qsos.size());
            edi::DupeRule dupes;
            for (std::size_t q = 0; q < logs_[l].qsos.size(); ++q) {
                const CheckQso& qso = logs_[l].qsos[q];
                const edi::RecordStanding standing = dupes.next(qso.call, qso.error, qso.line);
                switch (standing.kind) {
                case edi::RecordKind::error:
                    all[l].push_back({QsoStatus::error, 0, {}, "the logger marked this record bad"});
                    break;
                case edi::RecordKind::dupe:
                    all[l].push_back({QsoStatus::dupe, 0, {}, "repeats line " + std::to_string(standing.first_line)});
                    break;
                case edi::RecordKind::qso:
                    all[l].push_back(judge(l, q));
                    break;
                }
            }
        }
        return all;
    }

private:
    static std::string key(int band, std::string_view call) { return std::to_string(band) + ' ' + std::string(call); }

    void index() {
        for (std::size_t l = 0; l < logs_.size(); ++l) {
            const StationLog& log = logs_[l];
            station_calls_.push_back(text::uppercase(log.call));
            homes_.push_back(text::uppercase(log.locator));
            const std::string& call = station_calls_.back();
            stations_.emplace(key(log.band, call), static_cast<int>(l));
            // Every call and each of its one-character deletions: two calls one
            // edit apart share one of these keys.
            for (std::size_t n = 0; n <= call.size(); ++n) {
                std::string variant = n == call.size() ? call : call.substr(0, n) + call.substr(n + 1);
                near_keys_[key(log.band, variant)].push_back(static_cast<int>(l));
            }
            near_keys_[key(log.band, std::string(1, '/').append(base_call(call)))].push_back(static_cast<int>(l));

            calls_.emplace_back();
            worked_.emplace_back();
            for (const CheckQso& qso : log.qsos) calls_[l].push_back(text::uppercase(qso.call));
            // Keys view the calls above, which stay where they are from here on.
            for (std::size_t q = 0; q < log.qsos.size(); ++q) {
                const CheckQso& qso = log.qsos[q];
                if (qso.minute && !qso.error) worked_[l][calls_[l][q]].push_back({*qso.minute, static_cast<int>(q)});
            }
            for (auto& [worked, times] : worked_[l]) std::sort(times.begin(), times.end());
        }
    }

    int station(int band, std::string_view call) const {
        const auto found = stations_.find(key(band, call));
        return found == stations_.end() ? -1 : found->second;
    }

    // The logs whose calls are near the call logged on the band.
    const std::vector<int>& near_logs(int band, const std::string& call) {
        const std::string memo = key(band, call);
        if (const auto known = near_memo_.find(memo); known != near_memo_.end()) return known->second;
        std::vector<int> found;
        const auto gather = [&](const std::string& variant) {
            if (const auto hit = near_keys_.find(key(band, variant)); hit != near_keys_.end())
                for (const int l : hit->second)
                    if (near_call(call, station_calls_[l]) && std::find(found.begin(), found.end(), l) == found.end())
                        found.push_back(l);
        };
        for (std::size_t n = 0; n <= call.size(); ++n)
            gather(n == call.size() ? call : call.substr(0, n) + call.substr(n + 1));
        gather(std::string(1, '/').append(base_call(call)));
        return near_memo_.emplace(memo, std::move(found)).first->second;
    }

    // The records of log l with the call, by time; nullptr when none.
    const Times* records(int l, std::string_view call) const {
        const auto found = worked_[l].find(call);
        return found == worked_[l].end() ? nullptr : &found->second;
    }

    // Which station's log a QSO was with: the log of the call logged when it
    // holds this contact, else a log of a near call that holds it (the call
    // was busted), else the log of the call logged if there is one.
    Partner identify(std::size_t l, std::size_t q) {
        const CheckQso& qso = logs_[l].qsos[q];
        const int band = logs_[l].band;
        const std::string& self = station_calls_[l];
        const std::string& call = calls_[l][q];
        if (qso.error || call == self) return {};
        const int exact = station(band, call);
        if (!qso.minute) return {exact, false};
        if (exact >= 0) {
            const Times* times = records(exact, self);
            if (times && nearest(*times, *qso.minute, settings_.window) >= 0) return {exact, false};
        }
        Partner best{exact, false};
        long best_gap = settings_.window + 1;
        for (const int other : near_logs(band, call)) {
            if (other == static_cast<int>(l) || other == exact) continue;
            const Times* times = records(other, self);
            if (!times) continue;
            const int found = nearest(*times, *qso.minute, settings_.window);
            if (found < 0) continue;
            const long distance = std::labs(*logs_[other].qsos[found].minute - *qso.minute);
            if (distance < best_gap) {
                best_gap = distance;
                best = {other, true};
            }
        }
        return best;
    }

    void pair_index() {
        pairs_.resize(logs_.size());
        for (std::size_t l = 0; l < logs_.size(); ++l) {
            for (std::size_t q = 0; q < logs_[l].qsos.size(); ++q) {
                const CheckQso& qso = logs_[l].qsos[q];
                if (qso.minute && partners_[l][q].log >= 0)
                    pairs_[l][partners_[l][q].log].push_back({*qso.minute, static_cast<int>(q)});
            }
            for (auto& [partner, times] : pairs_[l]) std::sort(times.begin(), times.end());
        }
    }

    // The record in the partner's log that is this QSO, or -1.
    int counterpart(std::size_t l, std::size_t q, int partner) const {
        const auto found = pairs_[partner].find(static_cast<int>(l));
        const std::optional<long>& minute = logs_[l].qsos[q].minute;
        if (!minute || found == pairs_[partner].end()) return -1;
        return nearest(found->second, *minute, settings_.window);
    }

    bool good_home(std::size_t l) const { return homes_[l].size() == 6 && scoring::first_bad_place(homes_[l]) == 0; }

    // The rule's points from this log's locator, with a note when the
    // locator cannot be measured.
    void measured(std::size_t l, const CheckQso& qso, Verdict& verdict) const {
        if (!good_home(l)) {
            verdict.note = "no six-character PWWLo in this log to measure from";
            return;
        }
        if (qso.locator.empty()) {
            verdict.note = "no locator logged";
            return;
        }
        const scoring::Measured m = scoring::measure(settings_.rule, logs_[l].band, homes_[l], qso.locator);
        if (!m.problem.empty()) {
            verdict.note = m.problem;
            return;
        }
        verdict.km = m.km;
        verdict.points = m.points;
        if (m.square) verdict.note = "4-character locator";
    }

    static void add_note(Verdict& verdict, const std::string& text) {
        verdict.note += (verdict.note.empty() ? "" : "; ") + text;
    }

    // Serial number and report as each side logged them.
    static void exchange(const CheckQso& mine, const CheckQso& theirs, Verdict& verdict) {
        const auto same = [](const std::string& received, const std::string& sent) {
            const std::optional<int> a = text::whole_number(received, 0, 1 << 30),
                                     b = text::whole_number(sent, 0, 1 << 30);
            if (a && b) return *a == *b;
            return text::uppercase(received) == text::uppercase(sent);
        };
        if (!same(mine.received_serial, theirs.sent_serial))
            add_note(verdict, "serial " + mine.received_serial + " logged, " + theirs.sent_serial + " sent");
        if (!same(mine.received_rst, theirs.sent_rst))
            add_note(verdict, "report " + mine.received_rst + " logged, " + theirs.sent_rst + " sent");
    }

    Verdict judge(std::size_t l, std::size_t q) const {
        const CheckQso& qso = logs_[l].qsos[q];
        const Partner partner = partners_[l][q];
        Verdict verdict;
        if (partner.log < 0) {
            verdict.status = QsoStatus::unique;
            measured(l, qso, verdict);
            return verdict;
        }
        const StationLog& other = logs_[partner.log];
        if (partner.near) {
            verdict.status = QsoStatus::busted_call;
            verdict.note = other.call;
            return verdict;
        }
        const int found = counterpart(l, q, partner.log);
        if (found < 0) {
            verdict.status = QsoStatus::not_in_log;
            if (!qso.minute) {
                verdict.note = "no good date and time to match";
            } else if (const Times* times = records(partner.log, station_calls_[l])) {
                verdict.note = other.call + " logged " + logs_[l].call + " " +
                               std::to_string(gap(*times, *qso.minute)) + " minutes from this";
            } else {
                verdict.note = other.call + "'s log holds no QSO with " + logs_[l].call;
            }
            return verdict;
        }
        if (good_home(partner.log) && text::uppercase(qso.locator) != homes_[partner.log]) {
            verdict.status = QsoStatus::wrong_locator;
            verdict.note = other.locator;
            return verdict;
        }
        verdict.status = QsoStatus::confirmed;
        measured(l, qso, verdict);
        if (!good_home(partner.log)) add_note(verdict, other.call + "'s log gives no six-character PWWLo to compare");
        exchange(qso, other.qsos[found], verdict);
        return verdict;
    }

    const std::vector<StationLog>& logs_;
    const CrossCheckSettings& settings_;
    std::vector<std::string> station_calls_;  // PCall in upper case, by log
    std::vector<std::string> homes_;         // PWWLo in upper case, by log
    std::vector<std::vector<std::string>> calls_;  // each QSO's call in upper case
    std::unordered_map<std::string, int> stations_;  // "band CALL" -> log
    std::unordered_map<std::string, std::vector<int>> near_keys_;
    std::unordered_map<std::string, std::vector<int>> near_memo_;
    std::vector<std::unordered_map<std::string_view, Times>> worked_;  // by log: call -> records
    std::vector<std::vector<Partner>> partners_;
    std::vector<std::unordered_map<int, Times>> pairs_;  // by log: partner log -> its records
};

}  // namespace

bool near_call(std::string_view logged, std::string_view sender) {
    const std::string a = text::uppercase(logged), b = text::uppercase(sender);
    if (a == b) return false;
    return base_call(a) == base_call(b) || one_edit(a, b);
}

std::vector<std::vector<Verdict>> cross_check(const std::vector<StationLog>& logs, const CrossCheckSettings& settings) {
    return Checker(logs, settings).verdicts();
}

}  // namespace qrb::crosscheck
