// SPDX-License-Identifier: GPL-3.0-or-later
// A made-up contest for tests and benchmarks: stations with their calls and
// locators, the contacts between them over 24 hours across midnight, each
// logged by both sides with a few minutes between their clocks, and faults
// put in on purpose: records missing from one side, busted calls (double
// ones and far ones too), wrong locators, clocks half an hour apart,
// repeats, stations that send no log; and logs wrong in one consistent way
// (serial columns swapped, serials numbered from elsewhere, serials in the
// report field, a clock an hour late, or a day late from some QSO on).
// Every record knows the status a cross-check must give it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "crosscheck/crosscheck.h"

namespace qrb::test::contest_gen {

struct Record {
    long minute = 0;      // from the start of the contest, 260502 1400
    std::string call;     // as logged
    std::string locator;  // as logged
    int contact = -1;     // which contact this records; both sides share it
    int sent_serial = 0, received_serial = 0;
    const char* expected = "";  // the status a cross-check must give
    std::string note;           // for a busted call: the call it was
};

// How a log writes its records, all of them alike.
enum class Reading { plain, swapped, renumbered, report_field };

struct Station {
    std::string call, locator;
    bool sends = true;
    std::vector<Record> records;  // in time order once generated (a clock off may move some)
    Reading reading = Reading::plain;
    long clock = 0;              // minutes its clock is off from records[clock_from] on
    std::size_t clock_from = 0;
};

// An edit distance with two neighbours swapped counting one, to keep the
// faults put in unambiguous.
inline int edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The station of a call: a prefix or suffix is the same station.
inline std::string station_call(const std::string& call) { return std::string(edi::base_call(call)); }

// Whether a station logged as a could be another station b: two edits at most.
inline bool mistakable(const std::string& a, const std::string& b) {
    const std::string x = station_call(a), y = station_call(b);
    return x != y && edit_distance(x, y) <= 2;
}

// The sending stations near a call, found through the strings two deletions
// make of each call (the symmetric-delete method: two strings within two
// edits, a swap counting one, share a string made by at most two deletions
// from each), so that a contest of ten thousand logs is made in seconds.
class NearCalls {
public:
    void add(const std::string& call) {
        const std::string base = station_call(call);
        for (const std::string& key : deletions(base)) by_deletion_[key].push_back(call);
    }

    // Whether a station added, other than `except`, could be the one logged as `call`.
    bool near_other(const std::string& call, const std::string& except) const {
        for (const std::string& key : deletions(station_call(call))) {
            const auto found = by_deletion_.find(key);
            if (found == by_deletion_.end()) continue;
            for (const std::string& other : found->second)
                if (other != except && mistakable(call, other)) return true;
        }
        return false;
    }

private:
    static std::vector<std::string> deletions(const std::string& call) {
        std::vector<std::string> out{call};
        for (std::size_t i = 0; i < call.size(); ++i) {
            std::string one = call;
            one.erase(i, 1);
            for (std::size_t j = i; j < one.size(); ++j) out.push_back(std::string(one).erase(j, 1));
            out.push_back(std::move(one));
        }
        return out;
    }

    std::unordered_map<std::string, std::vector<std::string>> by_deletion_;
};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // stations in all, of whom `senders` send a log; each works about
    // `contacts` others.
    std::vector<Station> contest(int stations, int senders, int contacts) {
        std::vector<Station> all;
        all.reserve(static_cast<std::size_t>(stations));
        for (int i = 0; i < stations; ++i)
            all.push_back({i < senders ? call_of(i) : silent_call_of(i - senders), locator(), i < senders, {}});
        for (int i = 0; i < senders; ++i) near_senders_.add(all[i].call);
        for (const Station& s : all) calls_.insert(s.call);
        // One log in a hundred of each consistent fault; a clock an hour
        // late over the whole log, or a day late from a third of it on.
        for (int i = 0; i < senders; ++i) {
            const int fault = pick(100);
            if (fault < 3) all[i].reading = static_cast<Reading>(fault + 1);
            if (fault == 3) all[i].clock = 60;
            if (fault == 4) all[i].clock = 1440;
        }
        int contact = 0;
        for (int i = 0; i < stations; ++i)
            for (int j = i + 1; j < stations; ++j)
                // Two clocks off would agree with each other: they do not meet.
                if (pick(stations - 1) < contacts && (all[i].sends || all[j].sends) && !all[i].call.empty() &&
                    !all[j].call.empty() && (all[i].clock == 0 || all[j].clock == 0))
                    work(all, all[i].sends ? i : j, all[i].sends ? j : i, contact++);
        for (Station& s : all)
            std::stable_sort(s.records.begin(), s.records.end(),
                             [](const Record& a, const Record& b) { return a.minute < b.minute; });
        serials(all, contact);
        for (Station& s : all) {
            keep_readable(s);
            set_clock(s);
        }
        std::vector<Station> sending;
        for (Station& s : all)
            if (s.sends) sending.push_back(std::move(s));
        return sending;
    }

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

    static constexpr const char* prefixes[] = {"G4",  "DL1", "F6",  "PA3", "OK1", "SP2", "OZ5", "HB9",
                                               "ON4", "OE3", "S51", "9A2", "YU1", "LZ1", "YO3", "HA5",
                                               "OM3", "I2",  "EA3", "SM6", "LA8", "OH2", "ES5", "YL2"};

    // A sender's call: the prefix and four letters of a code whose words differ
    // in three places at least; 12,696 before the prefixes run out. Past them
    // the prefix is four characters of C, J, Q, R, T, V and W (a code of its
    // own, its words three places apart), none of which any of the prefixes
    // above holds, so a call of either kind is three edits from every other:
    // 25,921 more.
    static std::string call_of(int i) {
        const int a = i % 23, b = (i / 23) % 23;
        std::string call = prefixes[(i / 529) % 24];
        if (const int past = i / 529 - 24; past >= 0) {
            static constexpr char letters[] = "CJQRTVW";
            const int c = past % 7, d = (past / 7) % 7;
            call.clear();
            for (const int letter : {c, d, (c + d) % 7, (c + 2 * d) % 7}) call += letters[letter];
        }
        for (const int letter : {a, b, (a + b) % 23, (a + 2 * b) % 23}) call += static_cast<char>('A' + letter);
        if (i % 10 == 7) call += "/P";
        return call;
    }

    // A station that sends no log must not look like one that does: three of
    // its four letters are X, Y or Z, which no sender's call holds, so it is
    // three edits from every sender. 16,848 before they repeat.
    static std::string silent_call_of(int i) {
        std::string call = prefixes[(i / 702) % 24];
        for (const int letter : {i % 3, (i / 3) % 3, (i / 9) % 3}) call += static_cast<char>('X' + letter);
        return call += static_cast<char>('A' + (i / 27) % 26);
    }

    std::string locator() {
        return std::string{static_cast<char>('I' + pick(3)), static_cast<char>('N' + pick(2)),
                           static_cast<char>('0' + pick(10)), static_cast<char>('0' + pick(10)),
                           static_cast<char>('A' + pick(24)), static_cast<char>('A' + pick(24))};
    }

    // A call near the truth and near no other station of the contest.
    std::string bust(const std::string& truth) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::string call = truth;
            const std::size_t at = 2 + pick(static_cast<int>(call.size()) - 2);
            switch (pick(4)) {
            case 0: call[at] = static_cast<char>('A' + pick(26)); break;
            case 1: call.erase(at, 1); break;
            case 2: call.insert(at, 1, static_cast<char>('A' + pick(26))); break;
            default:  // two neighbours swapped
                if (at + 1 < call.size()) std::swap(call[at], call[at + 1]);
                break;
            }
            if (!mistakable(call, truth) || calls_.contains(call)) continue;
            if (!near_senders_.near_other(call, truth) && busts_.insert(call).second) return call;
        }
        return "";
    }

    // A call three edits or more from every station's: letters no call
    // holds, and the contact's number.
    static std::string far_call(int contact) { return "ZZ" + std::to_string(contact) + "ZZZ"; }

    // A log's profile is drawn from three matched QSOs at least (from the
    // one its clock is off from, each with another log): a log wrong in a
    // consistent way with fewer is made right, as it would be judged QSO by
    // QSO, and that is another test's.
    static void keep_readable(Station& s) {
        const std::size_t from = s.clock > 0 ? 0 : s.records.size() / 3;
        std::size_t matched = 0;
        for (std::size_t n = s.clock != 0 ? from : 0; n < s.records.size(); ++n) {
            const std::string expected = s.records[n].expected;
            matched += expected == "confirmed" || expected == "busted-call" || expected == "wrong-locator" ||
                       expected == "time-mismatch";
        }
        if (matched >= 3) return;
        s.reading = Reading::plain;
        s.clock = 0;
    }

    // The log's clock off from a record on: that record and those after
    // it are its own time-mismatches where the other station sent a log.
    static void set_clock(Station& s) {
        if (s.clock == 0) return;
        s.clock_from = s.clock > 0 ? 0 : s.records.size() / 3;
        for (std::size_t n = s.clock_from; n < s.records.size(); ++n) {
            Record& r = s.records[n];
            r.minute += s.clock;
            if (std::string(r.expected) != "unique") r.expected = "time-mismatch";
        }
    }

    static std::string wrong(std::string locator) {
        locator[5] = static_cast<char>('A' + (locator[5] - 'A' + 1) % 24);
        return locator;
    }

    // Station a (who sends a log) works station b.
    void work(std::vector<Station>& all, int a, int b, int contact) {
        Station& x = all[a];
        Station& y = all[b];
        const long minute = 2 + pick(1430);
        Record mine{minute + pick(3) - 1, y.call, y.locator, contact, 0, 0, "confirmed", ""};
        Record theirs{minute + pick(3) - 1, x.call, x.locator, contact, 0, 0, "confirmed", ""};
        if (!y.sends) {
            mine.expected = "unique";
            x.records.push_back(mine);
            return;
        }
        // A log whose clock is off has its QSOs logged right otherwise, so
        // that which side is blamed for what stays plain.
        const int fault = x.clock != 0 || y.clock != 0 ? 99 : pick(100);
        // A bust no single pair of records shows is found by the serials
        // agreeing, which a log that numbers them from elsewhere spoils.
        const bool renumbered = x.reading == Reading::renumbered || y.reading == Reading::renumbered;
        Record& faulty = pick(2) ? mine : theirs;
        Record& other = &faulty == &mine ? theirs : mine;
        const std::string truth = faulty.call;
        if (fault < 5) {  // one side has no record of it
            faulty.expected = "not-in-log";
            (&faulty == &mine ? x : y).records.push_back(faulty);
            return;
        }
        if (fault < 10) {
            if (std::string busted = bust(truth); !busted.empty()) {
                faulty.call = busted;
                faulty.note = truth;
                faulty.expected = "busted-call";
            }
        } else if (fault < 15) {
            faulty.locator = wrong(faulty.locator);
            faulty.expected = "wrong-locator";
        } else if (fault < 17) {  // clocks half an hour apart
            faulty.minute += 30;
            faulty.expected = other.expected = "time-mismatch";
        } else if (fault < 20) {  // worked again later: a repeat on that side
            Record again = faulty;
            again.minute += 60 + pick(60);
            again.expected = "dupe";
            (&faulty == &mine ? x : y).records.push_back(again);
        } else if (fault < 21 && !renumbered) {  // each side busts the other's call
            std::string busted = bust(faulty.call), other_busted = bust(other.call);
            if (!busted.empty() && !other_busted.empty()) {
                faulty.note = faulty.call;
                other.note = other.call;
                faulty.call = busted;
                other.call = other_busted;
                faulty.expected = other.expected = "busted-call";
            }
        } else if (fault < 22 && !renumbered) {  // a call nothing like the truth, every other field right
            faulty.note = faulty.call;
            faulty.call = far_call(contact);
            faulty.expected = "busted-call";
        }
        x.records.push_back(mine);
        y.records.push_back(theirs);
    }

    // Serial numbers in time order, each side logging the other's.
    static void serials(std::vector<Station>& all, int contacts) {
        std::vector<std::vector<std::pair<const Station*, Record*>>> sides(contacts);
        for (Station& s : all) {
            int serial = 0;
            for (Record& r : s.records) {
                r.sent_serial = ++serial;
                sides[r.contact].push_back({&s, &r});
            }
        }
        for (const auto& contact : sides)
            for (const auto& [station, record] : contact)
                for (const auto& [other, theirs] : contact)
                    if (other != station && record->received_serial == 0) record->received_serial = theirs->sent_serial;
    }

    std::mt19937 random_;
    NearCalls near_senders_;
    std::unordered_set<std::string> calls_, busts_;
};

// The EDI date and time of a minute from the start of the contest.
inline std::string when(long minute, char separator) {
    const long at = 14L * 60 + minute;
    char text[48];
    std::snprintf(text, sizeof text, "2605%02ld%c%02ld%02ld", 2 + at / 1440, separator, at % 1440 / 60, at % 60);
    return text;
}

// A record's exchange as its log writes it: sent report, sent serial,
// received report, received serial.
struct Written {
    std::string sent_rst = "59", sent_serial, received_rst = "59", received_serial;
};

inline Written written(const Station& s, const Record& r) {
    Written w{"59", std::to_string(r.sent_serial), "59", std::to_string(r.received_serial)};
    switch (s.reading) {
    case Reading::plain: break;
    case Reading::swapped: std::swap(w.sent_serial, w.received_serial); break;
    case Reading::renumbered: w.sent_serial = std::to_string(r.sent_serial + 100); break;  // counted over bands
    case Reading::report_field: {
        char sent[16], received[16];
        std::snprintf(sent, sizeof sent, "59%03d", r.sent_serial);
        std::snprintf(received, sizeof received, "59%03d", r.received_serial);
        w = {sent, "", received, ""};
        break;
    }
    }
    return w;
}

inline std::string edi(const Station& s, const char* band = "144 MHz") {
    std::string text = "[REG1TEST;1]\r\nTName=Made-up Contest\r\nPCall=" + s.call + "\r\nPWWLo=" + s.locator +
                       "\r\nPBand=" + band + "\r\n[QSORecords;" + std::to_string(s.records.size()) + "]\r\n";
    for (const Record& r : s.records) {
        const Written w = written(s, r);
        text += when(r.minute, ';') + ";" + r.call + ";1;" + w.sent_rst + ";" + w.sent_serial + ";" + w.received_rst +
                ";" + w.received_serial + ";;" + r.locator + ";;;;;\r\n";
    }
    return text + "[END;]\r\n";
}

inline crosscheck::StationLog station_log(const Station& s, int band = 144) {
    crosscheck::StationLog log{s.call, s.locator, band, {}, {}};
    long line = 7;
    for (const Record& r : s.records) {
        const std::string at = when(r.minute, ' ');
        const Written w = written(s, r);
        log.qsos.emplace_back(
            line++, edi::edi_minute(at.substr(0, 6), at.substr(7)),
            crosscheck::QsoTexts{r.call, r.locator, w.sent_rst, w.sent_serial, w.received_rst, w.received_serial, at, ""});
    }
    return log;
}

}  // namespace qrb::test::contest_gen
