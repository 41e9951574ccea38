// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-made contests in which one log is wrong in one consistent way: its
// profile must read it so, and the stations that logged right must never
// lose. Each case gives every record's status on both sides of every QSO.
#include "crosscheck/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "crosscheck/crosscheck.h"
#include "edi/editime.h"

namespace qrb::crosscheck {

namespace {

// A record before it is made a CheckQso, so that a case can spoil it.
struct Written {
    long minute = 0;  // from 260502 1400
    std::string call, locator, sent_rst = "59", sent_serial, received_rst = "59", received_serial;
};

struct Station {
    std::string call, locator;
    std::vector<Written> records;
};

const char* const calls[] = {"G4XXX", "G4AAA", "DL1BBB", "F6CCC", "PA3DDD", "OK1EEE"};
const char* const locators[] = {"IO91WM", "JO01AA", "JO31AA", "JN18AA", "JO22AA", "JO70AA"};

Written contact(long minute, const char* call, const char* locator) {
    Written w;
    w.minute = minute;
    w.call = call;
    w.locator = locator;
    return w;
}

// Every station works every other once, a QSO every seven minutes, each
// side's serials counted in its own time order and logged right.
std::vector<Station> round_robin() {
    constexpr int count = 6;
    std::vector<Station> all;
    all.reserve(count);
    for (int s = 0; s < count; ++s) all.push_back({calls[s], locators[s], {}});
    long minute = 0;
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) {
            minute += 7;
            all[a].records.push_back(contact(minute, calls[b], locators[b]));
            all[b].records.push_back(contact(minute, calls[a], locators[a]));
        }
    for (Station& s : all) {
        std::sort(s.records.begin(), s.records.end(),
                  [](const Written& x, const Written& y) { return x.minute < y.minute; });
        for (std::size_t n = 0; n < s.records.size(); ++n) s.records[n].sent_serial = std::to_string(n + 1);
    }
    // Each side receives the serial the other sent.
    for (Station& s : all)
        for (Written& r : s.records)
            for (const Station& other : all)
                if (other.call == r.call)
                    for (const Written& theirs : other.records)
                        if (theirs.call == s.call) {
                            const std::string serial = theirs.sent_serial;
                            r.received_serial = std::string(3 - serial.size(), '0') + serial;
                        }
    return all;
}

std::vector<StationLog> logs_of(const std::vector<Station>& all) {
    std::vector<StationLog> logs;
    for (const Station& s : all) {
        StationLog log{s.call, s.locator, 144, {}, {}};
        long line = 1;
        for (const Written& r : s.records) {
            const std::string when = edi::edi_when(edi::edi_minute("260502", "1400").value() + r.minute);
            const QsoTexts texts{r.call, r.locator, r.sent_rst, r.sent_serial, r.received_rst, r.received_serial,
                                 when, ""};
            log.qsos.emplace_back(line++, edi::edi_minute("260502", "1400").value() + r.minute, texts);
        }
        logs.push_back(std::move(log));
    }
    return logs;
}

// c confirmed, s wrong-serial, t time-mismatch, b busted-call, n not-in-log, u unique,
// o out-of-period.
char letter(QsoStatus status) {
    switch (status) {
    case QsoStatus::confirmed: return 'c';
    case QsoStatus::wrong_serial: return 's';
    case QsoStatus::time_mismatch: return 't';
    case QsoStatus::busted_call: return 'b';
    case QsoStatus::not_in_log: return 'n';
    case QsoStatus::unique: return 'u';
    case QsoStatus::out_of_period: return 'o';
    default: return '?';
    }
}

struct Case {
    const char* what;
    std::function<void(std::vector<Station>&)> spoil;
    std::function<void(CrossCheckSettings&)> rules;
    // Each log's statuses in its records' time order, G4XXX's first.
    std::vector<std::string> statuses;
    const char* profile;  // what G4XXX's profile says: a part of it, "" for nothing found
};

Period one_day() { return {edi::edi_minute("260502", "0000").value(), edi::edi_minute("260503", "0000").value()}; }

void shift(Station& s, std::size_t from, long minutes) {
    for (std::size_t n = from; n < s.records.size(); ++n) s.records[n].minute += minutes;
}

TEST(LogProfile, HandMadeContestsBlameOnlyTheSideThatLoggedWrong) {
    // In the round robin G4XXX works the others at 14:07, 14:14, 14:21,
    // 14:28 and 14:35; each of them works four more stations.
    const std::string all_right = "ccccc";
    const Case cases[] = {
        {"nothing wrong", [](std::vector<Station>&) {}, {}, {all_right, all_right, all_right, all_right, all_right,
                                                              all_right}, ""},
        {"sent and received serials swapped in every record",
         [](std::vector<Station>& s) {
             for (Written& r : s[0].records) std::swap(r.sent_serial, r.received_serial);
         },
         {}, {all_right, all_right, all_right, all_right, all_right, all_right}, "swapped in 5 of 5 records: read swapped"},
        {"serials counted over bands: it wrote 19 to 23, its partners received 1 to 5",
         [](std::vector<Station>& s) {
             for (Written& r : s[0].records) r.sent_serial = std::to_string(std::stoi(r.sent_serial) + 18);
         },
         {}, {all_right, all_right, all_right, all_right, all_right, all_right},
         "rising in time in 5 of 5 records, not those sent (1 where it wrote 19)"},
        {"a clock an hour late over the whole log: its own QSOs lose, its partners' stand",
         [](std::vector<Station>& s) { shift(s[0], 0, 60); },
         {}, {"ttttt", all_right, all_right, all_right, all_right, all_right},
         "times are 60 minutes late from 20260502 1507 on, against 5 logs"},
        {"the same clock, with the rules saying it is corrected",
         [](std::vector<Station>& s) { shift(s[0], 0, 60); },
         [](CrossCheckSettings& r) { r.clock = ClockRule::correct; },
         {all_right, all_right, all_right, all_right, all_right, all_right}, "5 logs (5 of 5 records): corrected"},
        // The contest ran 2026-05-02: a day late is outside it, unless corrected.
        {"a clock a day late over the whole log, in a contest of one day",
         [](std::vector<Station>& s) { shift(s[0], 0, 1440); },
         [](CrossCheckSettings& r) { r.period = one_day(); }, {"ooooo", all_right, all_right, all_right, all_right,
                                                              all_right}, "1440 minutes late"},
        {"the same corrected",
         [](std::vector<Station>& s) { shift(s[0], 0, 1440); },
         [](CrossCheckSettings& r) {
             r.period = one_day();
             r.clock = ClockRule::correct;
         },
         {all_right, all_right, all_right, all_right, all_right, all_right}, "corrected"},
        {"a clock reset a day early from the third QSO on",
         [](std::vector<Station>& s) { shift(s[0], 2, -1440); },
         {}, {"ccttt", all_right, all_right, all_right, all_right, all_right},
         "times are 1440 minutes early from 20260501 1421 on, against 3 logs"},
        {"serials written in the report field, the serial fields empty",
         [](std::vector<Station>& s) {
             for (Written& r : s[0].records) {
                 r.received_rst += r.received_serial;
                 r.sent_rst += r.sent_serial;
                 r.received_serial = r.sent_serial = "";
             }
         },
         {}, {all_right, all_right, all_right, all_right, all_right, all_right}, "in the report field in 5 of 5"},
        // One odd QSO never re-reads a log: both sides lose as today.
        {"one record's serials swapped",
         [](std::vector<Station>& s) { std::swap(s[0].records[1].sent_serial, s[0].records[1].received_serial); },
         {}, {"csccc", all_right, "scccc", all_right, all_right, all_right}, ""},
        {"one record an hour late",
         [](std::vector<Station>& s) { s[0].records[3].minute += 60; },
         {}, {"ccctc", all_right, all_right, all_right, "tcccc", all_right}, ""},
        {"two of five records an hour late: no majority",
         [](std::vector<Station>& s) { shift(s[0], 3, 60); },
         {}, {"ccctt", all_right, all_right, all_right, "tcccc", "tcccc"}, ""},
        // Busts no single pair of records shows.
        {"a double bust: G4XXX logged G4AAB, G4AAA logged G4XXY, the serials and locators agreeing crosswise",
         [](std::vector<Station>& s) {
             s[0].records[0].call = "G4AAB";
             s[1].records[0].call = "G4XXY";
         },
         {}, {"bcccc", "bcccc", all_right, all_right, all_right, all_right}, ""},
        {"a call far from the partner's, every other field agreeing both ways",
         [](std::vector<Station>& s) { s[0].records[1].call = "M0ZZZ/P"; },
         {}, {"cbccc", all_right, all_right, all_right, all_right, all_right}, ""},
        {"the same with the serial miscopied: no bust, its partner's record not in its log",
         [](std::vector<Station>& s) {
             s[0].records[1].call = "M0ZZZ/P";
             s[0].records[1].received_serial = "009";
         },
         {}, {"cuccc", all_right, "ncccc", all_right, all_right, all_right}, ""},
    };
    for (const Case& c : cases) {
        std::vector<Station> stations = round_robin();
        c.spoil(stations);
        CrossCheckSettings settings;
        if (c.rules) c.rules(settings);
        std::vector<ProfileNote> profiles;
        const auto verdicts = cross_check(logs_of(stations), settings, profiles);
        for (std::size_t l = 0; l < verdicts.size(); ++l) {
            std::string got;
            for (const Verdict& v : verdicts[l]) got += letter(v.status);
            EXPECT_EQ(got, c.statuses[l]) << c.what << ": " << stations[l].call;
            if (l != 0) {
                EXPECT_FALSE(profiles[l].found) << c.what << ": " << stations[l].call << profiles[l].text;
            }
        }
        EXPECT_EQ(profiles[0].found, *c.profile != '\0') << c.what << ": " << profiles[0].text;
        EXPECT_NE(profiles[0].text.find(c.profile), std::string::npos) << c.what << ": " << profiles[0].text;
    }
}

// A log of two matched QSOs is judged QSO by QSO, as without a profile,
// and its note says why; a log the manager fixed is not profiled at all.
TEST(LogProfile, AShortLogOrOneTheManagerFixedIsJudgedQsoByQso) {
    std::vector<Station> stations = round_robin();
    for (Written& r : stations[0].records) std::swap(r.sent_serial, r.received_serial);
    std::vector<StationLog> logs = logs_of(stations);
    logs[0].profiled = false;
    std::vector<ProfileNote> profiles;
    auto verdicts = cross_check(logs, {}, profiles);
    EXPECT_EQ(verdicts[0][1].status, QsoStatus::wrong_serial);
    EXPECT_EQ(verdicts[2][0].status, QsoStatus::wrong_serial);
    EXPECT_EQ(profiles[0].text, "");

    stations.resize(3);  // G4XXX, G4AAA and DL1BBB: two QSOs each
    for (Station& s : stations)
        std::erase_if(s.records, [](const Written& r) { return r.call != "G4XXX" && r.call != "G4AAA" && r.call != "DL1BBB"; });
    verdicts = cross_check(logs_of(stations), {}, profiles);
    EXPECT_EQ(verdicts[0][1].status, QsoStatus::wrong_serial);
    EXPECT_EQ(verdicts[2][0].status, QsoStatus::wrong_serial);
    EXPECT_FALSE(profiles[0].found);
    EXPECT_EQ(profiles[0].text, "too few matched QSOs to profile (2, at least 3 needed): judged QSO by QSO");
}

}  // namespace

}  // namespace qrb::crosscheck
