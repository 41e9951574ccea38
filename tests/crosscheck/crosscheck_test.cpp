// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/crosscheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/contestgen.h"

namespace qrb::crosscheck {

namespace {

// A QSO at "YYMMDD HHMM".
CheckQso qso(const std::string& at, const std::string& call, const std::string& locator) {
    // The line is left 0 here, because station() numbers the records once it has them in order. In
    // "260502 1400" the first six characters are the day and those from index 7 the time, so the
    // blank between them has to stay a single character.
    QsoTexts texts;
    texts.call = call;
    texts.locator = locator;
    return {0, edi::edi_minute(at.substr(0, 6), at.substr(7)), texts};
}

StationLog station(const std::string& call, const std::string& locator, std::vector<CheckQso> qsos, int band = 144) {
    for (std::size_t n = 0; n < qsos.size(); ++n) qsos[n].line = static_cast<std::int32_t>(n + 1);
    return {call, locator, band, std::move(qsos), {}};
}

// The pairs are asked under both identity rules, because the two disagree on prefixes and
// suffixes: under iaru G4ABC/P is the same station as G4ABC, so it is no near miss, while under
// distinct it is another call and a near one.
TEST(NearCall, TwoEditsOrATranspositionOrUnderDistinctAPrefixOrSuffix) {
    using edi::CallIdentity;
    struct Case {
        const char* logged;
        const char* sender;
        bool iaru, distinct;  // near under each identity rule
    };
    // G4BAD shows why a swap has to count as one edit: swapping B and A gives G4ABD, and D for C
    // makes two. Counted letter by letter it would be three, past the limit. G4ABE/P against G4ABC
    // goes the other way: iaru compares G4ABE with G4ABC, one edit, while distinct also has to
    // drop the slash and the P, which makes three.
    const Case cases[] = {
        {"G4ABD", "G4ABC", true, true},        // substitution
        {"G4AB", "G4ABC", true, true},         // deletion
        {"G4ABCC", "G4ABC", true, true},       // insertion
        {"G44ABC", "G4ABC", true, true},       // insertion in the middle
        {"g4abd", "G4ABC", true, true},        // case does not count
        {"G4BAC", "G4ABC", true, true},        // two neighbours swapped: one edit
        {"G4BAB", "G4ABB", true, true},
        {"G4BAD", "G4ABC", true, true},        // a swap and a substitution: two edits, not three
        {"G4XYC", "G4ABC", true, true},        // two edits
        {"G4XYZ", "G4ABC", false, false},      // three
        {"G4ABC/P", "G4ABC", false, true},     // a suffix is the same station under iaru
        {"G4ABC", "G4ABC/M", false, true},
        {"G4ABC/A", "G4ABC/P", false, true},
        {"PA/G4BBB", "G4BBB", false, true},    // and so is a prefix
        {"LZ3BD", "LZ3BD/2", false, true},
        {"G4ABE/P", "G4ABC", true, false},     // the base call one edit away; the whole call three
        {"G4ABC", "G4ABC", false, false},      // the same call is not a near one
        {"G4ABC", "g4abc", false, false},
        {"G4ABC/QRP", "G4ABC", false, true},   // any suffix
    };
    for (const Case& c : cases) {
        EXPECT_EQ(near_call(c.logged, c.sender, CallIdentity::iaru), c.iaru) << c.logged << " " << c.sender;
        EXPECT_EQ(near_call(c.logged, c.sender, CallIdentity::distinct), c.distinct) << c.logged << " " << c.sender;
    }
}

// The verdicts with each note as a writer shows it: the record that
// decided it named among the logs.
std::vector<std::vector<Verdict>> as_written(std::vector<std::vector<Verdict>> verdicts,
                                             const std::vector<StationLog>& logs) {
    for (std::vector<Verdict>& of_log : verdicts)
        for (Verdict& verdict : of_log) {
            // note_text has to run while named_at still marks the place for the record. Clearing
            // the mark afterwards keeps a second note_text on the same verdict from putting the
            // record in twice. decided_by is left as it was, so tests can still compare it.
            verdict.note = note_text(verdict, logs);
            verdict.named_at = Verdict::unnamed;
        }
    return verdicts;
}

// A record keeps short texts inside itself and longer ones in a block:
// either way every text comes back as given, through copies and moves,
// up to the longest record line the reader takes.
TEST(CheckQsoTexts, EveryTextComesBackWhateverItsLength) {
    // The eight strings fill QsoTexts by position, while expect_texts below reads the members by
    // name in the same order. Two texts that change places inside the record thus show up as a
    // mismatch, with the index of the text in the message.
    const auto texts_of = [](const std::vector<std::string>& t) {
        return QsoTexts{t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]};
    };
    const auto expect_texts = [](const CheckQso& q, const std::vector<std::string>& t, const std::string& what) {
        const QsoTexts got = q.texts();
        const std::string_view all[] = {got.call,         got.locator,         got.sent_rst, got.sent_serial,
                                        got.received_rst, got.received_serial, got.when,     got.claimed};
        for (std::size_t n = 0; n < t.size(); ++n) EXPECT_EQ(all[n], t[n]) << what << ", text " << n;
    };
    // 255 is the largest number eight bits can hold and 256 the first they cannot, so these two
    // lengths stand on either side of that limit.
    const std::string x(255, 'x'), y(256, 'y');
    const std::vector<std::vector<std::string>> cases = {
        {"", "", "", "", "", "", "", ""},
        {"G4AAA", "JO01AA", "59", "001", "59", "002", "260502 1410", "234"},          // the usual: 35 bytes
        {"G4AAA/P", "JO01AA", "59", "001", "59", "002", "260502 1410", "12345678"},  // 42: the most kept inside
        {"G4AAA/P", "JO01AA", "59", "001", "59", "002", "260502 1410", "123456789"}, // 43: a block
        {"", "", "", "", "", "", "", x},                                          // one text past 8 bits of ends
        {y, "", "", "", "", "", "", "z"},
        {"G4AAA", "JO01AA", "", std::string(65'500, '1'), "", "", "", "end"},     // a line of 65,536 bytes
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const std::string what = "case " + std::to_string(c);
        const CheckQso made(70'000, 1234, texts_of(cases[c]), c % 2 == 1);
        expect_texts(made, cases[c], what);
        EXPECT_EQ(made.line, 70'000);
        EXPECT_EQ(made.minute, 1234);
        EXPECT_EQ(made.error, c % 2 == 1);
        CheckQso copy = made;
        expect_texts(copy, cases[c], what + ", copied");
        CheckQso moved = std::move(copy);
        expect_texts(moved, cases[c], what + ", moved");
        // Each assigned over a record of the other kind, and to itself.
        for (const std::vector<std::string>& before : {cases[1], cases[5]}) {
            // The two records assigned over are 35 bytes of text, kept inside, and 257 bytes, kept
            // in a block. Together with the cases this covers the four changes: inside to inside,
            // inside to block, block to inside and block to block.
            CheckQso assigned(1, std::nullopt, texts_of(before));
            assigned = made;
            expect_texts(assigned, cases[c], what + ", assigned");
            CheckQso taken(1, std::nullopt, texts_of(before));
            // From here on assigned has given up its texts and is not read again; the next round
            // of the loop makes a new one.
            taken = std::move(assigned);
            expect_texts(taken, cases[c], what + ", assigned by moving");
            // Going through a reference makes this a copy assignment of the record to itself. An
            // assignment that dropped its own block before copying from the other side would lose
            // the texts here.
            const CheckQso& same = taken;
            taken = same;
            expect_texts(taken, cases[c], what + ", assigned to itself");
        }
    }
    // The limit holds for a single text too: 65,536 bytes in one field make the constructor throw
    // length_error instead of storing a cut or wrapped length.
    std::vector<std::string> too_long = cases[0];
    too_long[3].assign(65'536, '1');
    EXPECT_THROW(CheckQso(1, std::nullopt, texts_of(too_long)), std::length_error);
}

// Runs the check with default settings apart from the scoring rule and the window. The result is
// indexed by log and then by record, in the order the logs were given, and the notes already name
// the deciding record in full. Tests that need other settings call cross_check themselves.
std::vector<std::vector<Verdict>> check(const std::vector<StationLog>& logs, scoring::Rule rule = scoring::Rule::iaru,
                                        int window = 10) {
    CrossCheckSettings settings;
    settings.rule = rule;
    settings.window = window;
    return as_written(cross_check(logs, settings), logs);
}

// The record each verdict names is the one it was decided by, so a report
// can show it beside the QSO: the pair, the busted call's, the late one's,
// the nearest of a not-in-log; none where no other log holds one.
TEST(CrossCheck, EachVerdictKeepsTheOtherRecordThatDecidedIt) {
    // G4AAA's 1400 QSO has two records of G4BBB to choose from, at 1200 and 1401, and the second
    // one pairs with it. G4CCD is one letter from G4CCC, whose 1431 record is a minute from the
    // QSO at 1430.
    const std::vector<StationLog> logs = {
        station("G4AAA", "IO91WM",
                {qso("260502 1400", "G4BBB", "JO01AA"), qso("260502 1430", "G4CCD", "JO02AA"),
                 qso("260502 1600", "G4DDD", "JO03AA"),
                 qso("260502 1700", "G4CCC", "JO02AA")}),
        station("G4BBB", "JO01AA",
                {qso("260502 1200", "G4AAA", "IO91WM"), qso("260502 1401", "G4AAA", "IO91WM")}),
        station("G4CCC", "JO02AA", {qso("260502 1431", "G4AAA", "IO91WM")}),
    };
    const auto verdicts = check(logs);
    // The pairs are log index and record index, both from 0. Record {2, 0} turns up twice: it is
    // the pair of the busted QSO, and it is also the nearest record, 149 minutes off, for the QSO
    // with G4CCC at 1700 that is in no log. Being named as nearest does not use a record up.
    const struct {
        std::size_t qso;
        QsoStatus status;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> by;
    } cases[] = {{0, QsoStatus::confirmed, {{1, 1}}},
                 {1, QsoStatus::busted_call, {{2, 0}}},
                 {2, QsoStatus::unique, std::nullopt},
                 {3, QsoStatus::not_in_log, {{2, 0}}}};
    for (const auto& c : cases) {
        const Verdict& verdict = verdicts[0][c.qso];
        EXPECT_EQ(verdict.status, c.status) << c.qso << " " << verdict.note;
        // This has to stop the test on a mismatch, since the comparison below reads through
        // decided_by.
        ASSERT_EQ(verdict.decided_by.has_value(), c.by.has_value()) << c.qso;
        if (c.by) {
            EXPECT_EQ(std::pair(verdict.decided_by->log, verdict.decided_by->qso), *c.by) << c.qso;
        }
    }
    // An hour typo: each record names the other.
    const auto late = check({station("G4AAA", "IO91WM", {qso("260502 1500", "G4BBB", "JO01AA")}),
                             station("G4BBB", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM")})});
    for (std::size_t l = 0; l < 2; ++l) {
        EXPECT_EQ(late[l][0].status, QsoStatus::time_mismatch) << l;
        ASSERT_TRUE(late[l][0].decided_by) << l;
        // With two logs the other one is 1 - l: log 0 must name log 1, and log 1 must name log 0.
        EXPECT_EQ(late[l][0].decided_by->log, 1 - l);
    }
}

TEST(CrossCheck, TheTwoRecordsOfOneQsoMayBeAWindowApart) {
    struct Case {
        const char* mine;
        const char* theirs;
        int window;
        QsoStatus status;
    };
    // The window includes its end: 10 minutes apart confirms with a window of 10, and 11 does not.
    // Times are compared as minutes counted on across days, so 2358 and 0003 the next day are 5
    // minutes apart, while the same clock time a day later is 1440 minutes off.
    const Case cases[] = {
        {"260502 1400", "260502 1410", 10, QsoStatus::confirmed},
        {"260502 1410", "260502 1400", 10, QsoStatus::confirmed},
        {"260502 1400", "260502 1411", 10, QsoStatus::time_mismatch},
        {"260502 2358", "260503 0003", 10, QsoStatus::confirmed},  // across midnight
        {"260502 0003", "260503 0003", 10, QsoStatus::time_mismatch},   // the same time a day later
        {"260502 1400", "260502 1400", 0, QsoStatus::confirmed},
        {"260502 1400", "260502 1401", 0, QsoStatus::time_mismatch},
        {"260502 1400", "260502 1500", 60, QsoStatus::confirmed},
    };
    for (const Case& c : cases) {
        // Both sides are checked because the distance has no direction: whichever log is ahead,
        // the two records must get the same status.
        const auto verdicts = check({station("G4AAA", "IO91WM", {qso(c.mine, "G4BBB", "JO01AA")}),
                                     station("G4BBB", "JO01AA", {qso(c.theirs, "G4AAA", "IO91WM")})},
                                    scoring::Rule::iaru, c.window);
        EXPECT_EQ(verdicts[0][0].status, c.status) << c.mine << " " << c.theirs << " window " << c.window;
        EXPECT_EQ(verdicts[1][0].status, c.status) << c.mine << " " << c.theirs << " window " << c.window;
        // JO01AA is 56 km from IO91WM and the iaru rule counts one more, 57. A time mismatch takes
        // the points away.
        EXPECT_EQ(verdicts[0][0].points, c.status == QsoStatus::confirmed ? 57 : 0);
    }
}

TEST(CrossCheck, OnlyTheSameBandConfirms) {
    const auto verdicts = check({station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA")}, 144),
                                 station("G4BBB", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM")}, 432)});
    // The calls, locators and minutes agree, and both stations sent a log, yet neither QSO becomes
    // not_in_log: a log on another band does not count as the partner's log. Each is judged like a
    // QSO with a station that sent nothing, and the 57 points are kept.
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::unique);
    EXPECT_EQ(verdicts[0][0].points, 57);
    EXPECT_EQ(verdicts[1][0].status, QsoStatus::unique);
}

TEST(CrossCheck, ABustedCallIsFoundAmongTheLogsSent) {
    // The calls logged match no log; the logs of calls an edit or two away
    // hold the QSOs. G4XYZ sent a log but never worked G4AAA, so a call
    // near it is not taken for it.
    const auto verdicts = check({
        station("G4AAA", "IO91WM",
                {qso("260502 1400", "G4ABD", "JO01AA"), qso("260502 1500", "DL1XY", "JO31AA"),
                 qso("260502 1530", "PA3ABCC", "JO22AA"), qso("260502 1600", "ON4XX/P", "JO20AA"),
                 qso("260502 1700", "G4XYY", "JO02AB")}),
        station("G4ABC", "JO01AA", {qso("260502 1401", "G4AAA", "IO91WM")}),
        station("DL1XYZ", "JO31AA", {qso("260502 1500", "G4AAA", "IO91WM")}),
        station("PA3ABC", "JO22AA", {qso("260502 1529", "G4AAA", "IO91WM")}),
        station("ON4XX", "JO20AA", {qso("260502 1600", "G4AAA", "IO91WM")}),
        station("G4XYZ", "JO02AA", {}),
    });
    // In the order of G4AAA's first three QSOs, and also of logs 1 to 3. The loop below relies on
    // both: truth n belongs to record n of log 0 and to log n + 1.
    const char* truths[] = {"G4ABC", "DL1XYZ", "PA3ABC"};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(verdicts[0][n].status, QsoStatus::busted_call) << truths[n];
        // "the call is " is 12 characters and the colon one more, hence 13. With G4ABC the first
        // 18 characters are compared, and the colon makes sure that the call ends there.
        EXPECT_EQ(verdicts[0][n].note.substr(0, 13 + std::strlen(truths[n])),
                  std::string("the call is ") + truths[n] + ":");
        EXPECT_EQ(verdicts[0][n].points, 0);
        // The side that copied right keeps its QSO.
        EXPECT_EQ(verdicts[n + 1][0].status, QsoStatus::confirmed) << truths[n];
    }
    // A named record reads: the call of the log that holds it, its line, its day and time, the
    // call it logged, and last the PWWLo of the log that holds it. JO01AA is thus G4ABC's own
    // locator, not the IO91WM that G4ABC wrote down for G4AAA.
    EXPECT_EQ(verdicts[0][0].note, "the call is G4ABC: G4ABC line 1: 20260502 1401, G4AAA, JO01AA");
    // ON4XX/P is ON4XX under the iaru rule.
    EXPECT_EQ(verdicts[0][3].status, QsoStatus::confirmed);
    EXPECT_EQ(verdicts[4][0].status, QsoStatus::confirmed);
    // G4XYY is one edit from G4XYZ, but the log of G4XYZ is empty, so there is no record to pair
    // with and the QSO stays unique.
    EXPECT_EQ(verdicts[0][4].status, QsoStatus::unique);
}

TEST(CrossCheck, ACallThatSentALogCanStillBeABustOfAnother) {
    // G4ABD sent a log without this QSO; G4ABC's log holds it at that time.
    const auto verdicts = check({
        station("G4AAA", "IO91WM", {qso("260502 1400", "G4ABD", "JO01AA")}),
        station("G4ABC", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM")}),
        station("G4ABD", "JO02AA", {qso("260502 1200", "G4AAA", "IO91WM")}),
    });
    // G4ABD did send a log, but its one record is two hours away. The record of the near call
    // G4ABC is at the same minute with the right locator, and it wins over the call as logged.
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::busted_call);
    EXPECT_EQ(verdicts[0][0].note, "the call is G4ABC: G4ABC line 1: 20260502 1400, G4AAA, JO01AA");
    EXPECT_EQ(verdicts[1][0].status, QsoStatus::confirmed);
    EXPECT_EQ(verdicts[2][0].status, QsoStatus::not_in_log);
    // G4AAA's only record has gone to G4ABC as the QSO that was really made. For G4ABD it is still
    // shown as the nearest one, 1200 to 1400 being 120 minutes, but it confirms nothing.
    EXPECT_EQ(verdicts[2][0].note, "nearest record 120 minutes from this: G4AAA line 1: 20260502 1400, G4ABD, IO91WM");
}

TEST(CrossCheck, EachRecordIsOneQsoOnly) {
    // G4BBB logged G4AAA twice; G4AAA's one record is the nearer, and the
    // other is a repeat of a QSO that counted.
    const auto twice = check({
        station("G4AAA", "IO91WM", {qso("260502 1402", "G4BBB", "JO01AA")}),
        station("G4BBB", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM"), qso("260502 1403", "g4aaa", "IO91WM")}),
    });
    EXPECT_EQ(twice[0][0].status, QsoStatus::confirmed);
    EXPECT_EQ(twice[0][0].note.substr(0, 30), "by G4BBB line 2: 20260502 1403");
    EXPECT_EQ(twice[1][0].status, QsoStatus::not_in_log);
    EXPECT_EQ(twice[1][0].note, "nearest record 2 minutes from this: G4AAA line 1: 20260502 1402, G4BBB, IO91WM; it is "
                                "line 2's QSO");
    EXPECT_EQ(twice[1][1].status, QsoStatus::confirmed);  // an unconfirmed first QSO does not make it a dupe

    // A record that confirmed one QSO does not make another a busted call.
    const auto reused = check({
        station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA"), qso("260502 1405", "G4BBC", "JO01AA")}),
        station("G4BBB", "JO01AA", {qso("260502 1401", "G4AAA", "IO91WM")}),
    });
    EXPECT_EQ(reused[0][0].status, QsoStatus::confirmed);
    // G4BBC is one letter from G4BBB, and the record at 1401 is four minutes from 1405, inside the
    // window. It has already confirmed the QSO at 1400, though, so it is no evidence left for a
    // bust.
    EXPECT_EQ(reused[0][1].status, QsoStatus::unique);
    EXPECT_EQ(reused[1][0].status, QsoStatus::confirmed);
}

TEST(CrossCheck, ARepeatIsADupeOnlyAfterAQsoThatCounted) {
    const auto verdicts = check({
        station("G4AAA", "IO91WM",
                {qso("260502 1400", "G4BBB", "JO01AA"), qso("260502 1600", "G4BBB", "JO01AA"),
                 qso("260502 1700", "G4BBB/P", "JO01AA")}),
        station("G4BBB", "JO01AA", {qso("260502 1600", "G4AAA", "IO91WM")}),
    });
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::not_in_log);
    EXPECT_EQ(verdicts[0][1].status, QsoStatus::confirmed);
    EXPECT_EQ(verdicts[0][1].points, 57);
    EXPECT_EQ(verdicts[0][2].status, QsoStatus::dupe);  // /P is the same station under iaru
    EXPECT_EQ(verdicts[0][2].note, "repeats line 2");
    EXPECT_EQ(verdicts[1][0].status, QsoStatus::confirmed);
}

TEST(CrossCheck, LocatorsAreComparedWithThePartnersOwn) {
    const auto verdicts = check({
        station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "jo01ab"), qso("260502 1500", "G4CCC", "jo02aa")}),
        station("G4BBB", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM")}),
        station("G4CCC", "jo02aa", {qso("260502 1500", "G4AAA", "io91wm")}),
    });
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::wrong_locator);
    // The locator given as the right one is the partner's PWWLo. The fault is charged to the side
    // that wrote jo01ab: G4BBB copied IO91WM correctly and keeps its QSO below.
    EXPECT_EQ(verdicts[0][0].note, "the locator is JO01AA: G4BBB line 1: 20260502 1400, G4AAA, JO01AA");
    EXPECT_EQ(verdicts[0][0].points, 0);
    EXPECT_EQ(verdicts[1][0].status, QsoStatus::confirmed);
    EXPECT_EQ(verdicts[0][1].status, QsoStatus::confirmed);  // case does not count
    EXPECT_EQ(verdicts[2][0].status, QsoStatus::confirmed);
}

TEST(CrossCheck, APartnerWithoutAUsablePwwloConfirmsWithANote) {
    // Nothing to compare the locator logged with is no fault of this side:
    // the QSO is confirmed, scored from this log's own PWWLo, and noted.
    for (const char* pwwlo : {"", "JO01", "ZZ99ZZ", "JO01AAA"}) {
        SCOPED_TRACE(pwwlo);
        const auto verdicts = check({
            station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA")}),
            station("G4BBB", pwwlo, {qso("260502 1400", "G4AAA", "IO91WM")}),
        });
        EXPECT_EQ(verdicts[0][0].status, QsoStatus::confirmed);
        // Measured from IO91WM to the JO01AA that was logged, since the partner's log gives
        // nothing better.
        EXPECT_EQ(verdicts[0][0].points, 57);
        EXPECT_EQ(verdicts[0][0].note, "by G4BBB line 1: 20260502 1400, G4AAA, " +
                                           std::string(*pwwlo ? pwwlo : "no PWWLo") +
                                           "; G4BBB's log gives no six-character PWWLo to compare");
        // The other side has nothing to measure from.
        EXPECT_EQ(verdicts[1][0].status, QsoStatus::confirmed);
        // Confirmed and worth nothing at once: the status comes from the pairing, while the points
        // need a home locator to measure from. Code that takes a confirmed QSO to have points
        // would be wrong here.
        EXPECT_EQ(verdicts[1][0].points, 0);
    }
}

TEST(CrossCheck, PointsFollowTheRule) {
    struct Case {
        scoring::Rule rule;
        const char* locator;
        long points;
        const char* note;
    };
    // The one log makes each QSO unique, so nothing but the rule and the two locators can change
    // the points or the note. A four-character locator is where the rules part: iaru scores it,
    // with a note, and rsgb gives 0 and says why.
    const Case cases[] = {
        {scoring::Rule::iaru, "JO01AA", 57, ""},
        {scoring::Rule::km, "JO01AA", 56, ""},
        {scoring::Rule::rsgb, "JO01AA", 3, ""},
        {scoring::Rule::iaru, "JO01", 78, "4-character locator"},
        {scoring::Rule::rsgb, "JO01", 0, "locator 'JO01' is not six characters (it has 4)"},
        {scoring::Rule::iaru, "", 0, "no locator logged"},
        {scoring::Rule::iaru, "ZZ99ZZ", 0, "locator 'ZZ99ZZ' is no locator of four or six characters"},
    };
    for (const Case& c : cases) {
        const auto verdicts = check({station("G4AAA", "IO91WM", {qso("260502 1400", "ON4XYZ", c.locator)})}, c.rule);
        EXPECT_EQ(verdicts[0][0].status, QsoStatus::unique);
        EXPECT_EQ(verdicts[0][0].points, c.points) << scoring::rule_name(c.rule) << " " << c.locator;
        EXPECT_EQ(verdicts[0][0].note, c.note) << scoring::rule_name(c.rule) << " " << c.locator;
    }
    // IO91 as a home locator is too short to measure from, so even a full locator in the QSO
    // scores 0. The note then speaks of this log and not of the QSO.
    const auto no_home = check({station("G4AAA", "IO91", {qso("260502 1400", "ON4XYZ", "JO01AA")})});
    EXPECT_EQ(no_home[0][0].points, 0);
    EXPECT_EQ(no_home[0][0].note, "no six-character PWWLo in this log to measure from");
}

TEST(CrossCheck, ErrorRecordsAndRecordsWithoutATime) {
    CheckQso error = qso("260502 1400", "ERROR", "JO01AA");
    // The mark is what makes an error record, not the call. The plain ERROR record in G4BBB's log
    // below has no mark and is judged as a call.
    error.error = true;
    CheckQso untimed = qso("260502 1400", "G4BBB", "JO01AA");
    // Clears the time that qso() set, as for a record whose day or time could not be read. Its
    // call and locator stay good, so the missing time alone keeps it from being confirmed.
    untimed.minute.reset();
    const auto verdicts = check({
        station("G4AAA", "IO91WM", {error, untimed, qso("260502 1500", "G4BBB", "JO01AA")}),
        station("G4BBB", "JO01AA", {qso("260502 1500", "G4AAA", "IO91WM"), qso("260502 1600", "ERROR", "IO91WM")}),
    });
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::error);
    EXPECT_EQ(verdicts[0][0].points, 0);
    EXPECT_EQ(verdicts[0][1].status, QsoStatus::not_in_log);
    EXPECT_EQ(verdicts[0][1].note, "no good date and time to match");
    // The untimed record is with the same station and stands before this one. Had it counted, this
    // QSO would be a dupe.
    EXPECT_EQ(verdicts[0][2].status, QsoStatus::confirmed);  // the untimed record did not count
    EXPECT_EQ(verdicts[1][0].status, QsoStatus::confirmed);
    // A call ERROR with no mark from the logger is a call like any other.
    EXPECT_EQ(verdicts[1][1].status, QsoStatus::unique);
}

// A QSO with the exchange logged: the report and serial received, the
// report and serial sent, each "RST SERIAL".
CheckQso exchanged(const std::string& at, const std::string& call, const std::string& locator,
                   const std::string& received, const std::string& sent) {
    // Starts from a plain record for the time, call and locator, then fills in the exchange. q has
    // to live until the new record is made, because its texts are taken over from there.
    const CheckQso q = qso(at, call, locator);
    QsoTexts texts = q.texts();
    const std::string_view in = received, out = sent;
    // The split is at the first blank: "59 #0011 JO03" gives report 59 and serial "#0011 JO03",
    // and " 1" gives no report and serial 1. Without a blank find returns npos, so substr takes
    // the whole text as the report, and the test for npos below keeps the serial empty instead of
    // starting at npos + 1, which is 0.
    const std::size_t r = in.find(' '), t = out.find(' ');
    texts.received_rst = in.substr(0, r);
    texts.received_serial = r == std::string::npos ? "" : in.substr(r + 1);
    texts.sent_rst = out.substr(0, t);
    texts.sent_serial = t == std::string::npos ? "" : out.substr(t + 1);
    return {q.line, q.minute, texts};
}

// A serial or report is judged alike whatever its size: numbers of up to
// four digits are compared as numbers, longer ones and reports that are
// no numbers by their texts.
TEST(CrossCheck, ExchangesOfEverySizeAreJudgedAlike) {
    // Leading zeros and signs around the digits do not count: "#12/" and "012" are both 12. That
    // holds for long serials too, 00012345678901 being the same as 12345678901. An empty serial
    // logged against 012 is wrong, but an empty one sent judges nobody. 32767 and 32768 stand on
    // either side of what a signed 16-bit number holds, so the reports must not meet there.
    const struct {
        const char* received;  // what G4AAA logged
        const char* sent;      // what G4BBB sent
        QsoStatus status;      // G4AAA's QSO, serials lost and reports lost
    } cases[] = {
        {"59 001", "59 1", QsoStatus::confirmed},
        {"59 0012", "59 12", QsoStatus::confirmed},
        {"59 9999", "59 9999", QsoStatus::confirmed},
        {"59 12345", "59 12345", QsoStatus::confirmed},
        {"59 12345", "59 1234", QsoStatus::wrong_serial},
        {"59 1234", "59 12345", QsoStatus::wrong_serial},
        {"59 00012345678901", "59 12345678901", QsoStatus::confirmed},
        {"59 12345678901", "59 12345678902", QsoStatus::wrong_serial},
        {"59 #12/", "59 012", QsoStatus::confirmed},
        {"59 ", "59 012", QsoStatus::wrong_serial},
        {"59 012", "59 ", QsoStatus::confirmed},       // nothing sent cannot be judged
        {"59 012", "59 ABC", QsoStatus::confirmed},    // nor a serial without digits
        {"059 012", "59 012", QsoStatus::confirmed},
        {"57 012", "59 012", QsoStatus::wrong_report},
        {"5nn 012", "5NN 012", QsoStatus::confirmed},
        {"5NN 012", "59 012", QsoStatus::wrong_report},
        {"59 012", "5NN 012", QsoStatus::wrong_report},
        {"40000 012", "40000 012", QsoStatus::confirmed},
        {"40000 012", "40001 012", QsoStatus::wrong_report},
        {"32767 012", "32767 012", QsoStatus::confirmed},
        {"32767 012", "32768 012", QsoStatus::wrong_report},
    };
    CrossCheckSettings settings;
    // With the default a wrong report is noted and the QSO stays confirmed; the rows that expect
    // wrong_report need it to cost the QSO.
    settings.report = ExchangeRule::lose;
    for (const auto& c : cases) {
        const std::vector<StationLog> logs = {
            station("G4AAA", "IO91WM", {exchanged("260502 1400", "G4BBB", "JO01AA", c.received, "59 001")}),
            station("G4BBB", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 001", c.sent)}),
        };
        const auto verdicts = cross_check(logs, settings);
        // Compared by name, so a failure prints the two statuses in words.
        EXPECT_STREQ(status_name(verdicts[0][0].status), status_name(c.status)) << c.received << " / " << c.sent;
        // G4AAA sent 59 001 and G4BBB logged 59 001 in each row, so whatever G4AAA miscopied must
        // not reach G4BBB's verdict.
        EXPECT_EQ(verdicts[1][0].status, QsoStatus::confirmed) << c.received << " / " << c.sent;
    }
}

// One hand-made contest: its logs, the settings that differ from the
// defaults, and the verdict each record must get.
struct Contest {
    // Goes into the trace of a failure and is the one thing that tells which contest failed.
    const char* what;
    std::vector<StationLog> logs;
    // A function that changes the default settings in place, called once for each contest before
    // the check.
    void (*settings)(CrossCheckSettings&);
    struct Expected {
        int log, qso;
        QsoStatus status;
        const char* note;  // how the note starts
    };
    // Need not list each record: one left out, such as those of the witness logs, has no status
    // checked, though its note still has to be the same when the logs are turned round.
    std::vector<Expected> expected;
};

void defaults(CrossCheckSettings& /*settings*/) {}
void distinct(CrossCheckSettings& s) { s.identity = edi::CallIdentity::distinct; }
void serial_note(CrossCheckSettings& s) { s.serial = ExchangeRule::note; }
void report_lose(CrossCheckSettings& s) { s.report = ExchangeRule::lose; }
// One more than the three witness logs the tests supply, so the evidence for the logged call falls
// short and the same QSO turns from unique into a busted call.
void quorum_four(CrossCheckSettings& s) { s.quorum = 4; }
void period_of_day(CrossCheckSettings& s) {
    // The end is the first minute outside: a QSO at 1400 on the 3rd is out of the period, though
    // that is the very time given here. The times are fixed and readable, so the results are
    // dereferenced without a test.
    s.period = Period{*edi::edi_minute("260502", "1400"), *edi::edi_minute("260503", "1400")};
}

// A note keeps the deciding record apart: each writer names it where the
// note says, whatever a decision put before it or the rules after it.
TEST(CrossCheck, TheDecidingRecordIsNamedWhereTheNoteSays) {
    const std::vector<StationLog> logs = {
        station("G4AAA", "IO91WM", {exchanged("260502 1400", "G4ABD", "JO01AA", "59 001", "59 001")}),
        station("G4ABC", "JO01AA", {exchanged("260502 1401", "G4AAA", "IO91WM", "59 001", "59 001")}),
    };
    // Copies one verdict out of a result that ends with this statement. The note is read as
    // cross_check leaves it, without as_written, because the place kept for the record is what is
    // tested.
    Verdict verdict = cross_check(logs, {})[0][0];
    ASSERT_EQ(verdict.status, QsoStatus::busted_call);
    EXPECT_EQ(verdict.note, "the call is G4ABC: ");
    // The exchange sent stands between the call and the locator when the record has one; the
    // records made by qso() have none and show none.
    const std::string named = "G4ABC line 1: 20260502 1401, G4AAA, sent 59 001, JO01AA";
    EXPECT_EQ(note_text(verdict, logs), "the call is G4ABC: " + named);
    // Text put in front moves the place of the record along with it, and text added later goes
    // after it. If the place stayed where it was, the record would land in the middle of the words
    // just put first.
    verdict.put_first("the check found busted-call, 0 points", ": ");
    verdict.add_note("new square JO01: +500");
    EXPECT_EQ(note_text(verdict, logs),
              "the check found busted-call, 0 points: the call is G4ABC: " + named + "; new square JO01: +500");
    // Given a text in place of the logs, note_text puts that text where the record would be named,
    // so a writer can refer to the record in its own way.
    EXPECT_EQ(note_text(verdict, "THAT"), "the check found busted-call, 0 points: the call is G4ABC: THAT; new square JO01: +500");
    // A note that no longer names it (replaced by the rules) shows none.
    Verdict replaced{QsoStatus::outside_hours, 0, {}, "outside", verdict.decided_by};
    EXPECT_EQ(note_text(replaced, logs), "outside");
    EXPECT_FALSE(Verdict{}.has_note());
    Verdict empty;
    // On a note that was empty, the two parts are joined by one "; " with nothing left over at
    // either end, and as no record decided the verdict, none is named.
    empty.put_first("first");
    empty.add_note("then");
    EXPECT_EQ(note_text(empty, logs), "first; then");
}

// A confirmation says whether its note says more than which record
// confirmed it: what a report of changed QSOs lists.
TEST(CrossCheck, AConfirmationSaysWhetherItsNoteSaysMore) {
    CrossCheckSettings settings;
    // Under the default a wrong serial costs the QSO. As a note it leaves the QSO confirmed with a
    // remark, which is the case wanted here.
    settings.serial = ExchangeRule::note;
    const auto verdicts = cross_check(
        {
            station("G4AAA", "IO91WM",
                    {exchanged("260502 1400", "G4BBB", "JO01AA", "59 007", "59 001"),    // G4BBB sent 005
                     exchanged("260502 1410", "PA3EEE", "JO22AA", "57 002", "59 002"),   // PA3EEE sent 59
                     exchanged("260502 1420", "F6DDD", "JN18AA", "59 003", "59 003")}),  // F6DDD gives no PWWLo
            station("G4BBB", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 001", "59 005")}),
            station("PA3EEE", "JO22AA", {exchanged("260502 1410", "G4AAA", "IO91WM", "59 002", "59 002")}),
            station("F6DDD", "", {exchanged("260502 1420", "G4AAA", "IO91WM", "59 003", "59 003")}),
        },
        settings);
    // A remark may speak of the partner's log or of this one: F6DDD's missing PWWLo marks G4AAA's
    // QSO with it and F6DDD's own QSO as well. The faults G4AAA made in copying leave the records
    // of G4BBB and PA3EEE without a remark.
    const struct {
        std::size_t log, qso;
        bool remarked;
        const char* more;  // what the note says after naming the record
    } cases[] = {
        {0, 0, true, "; serial 007 logged, 005 sent"},
        {0, 1, true, "; report 57 logged, 59 sent"},
        {0, 2, true, "; F6DDD's log gives no six-character PWWLo to compare"},
        {1, 0, false, ""},
        {2, 0, false, ""},
        {3, 0, true, "; no six-character PWWLo in this log to measure from"},
    };
    for (const auto& c : cases) {
        const Verdict& verdict = verdicts[c.log][c.qso];
        EXPECT_EQ(verdict.status, QsoStatus::confirmed) << verdict.note;
        EXPECT_EQ(verdict.remarked, c.remarked) << verdict.note;
        EXPECT_TRUE(verdict.note.ends_with(c.more)) << verdict.note;
        // Remarks are joined on with a semicolon, so finding one must agree with the flag. The
        // notes are searched without the record named in them, so nothing in that record can bring
        // in a semicolon of its own.
        EXPECT_EQ(verdict.note.find(';') == std::string::npos, !c.remarked) << verdict.note;
    }
}

TEST(CrossCheck, HandMadeContestsBlameTheSideThatCopiedWrong) {
    using S = QsoStatus;
    const auto b = [](const char* call, const char* at = "260502 1401") {
        // The partner's side of G4AAA's QSO, a minute after the 1400 most contests use, so it
        // falls inside the window without being the same minute.
        return station(call, "JO01AA", {qso(at, "G4AAA", "IO91WM")});
    };
    // Logs that logged a station that sent no log, G4ABD at JO01AA.
    const auto witness = [](const char* call) {
        // Logged an hour before the QSO in question, and with G4ABD, not G4AAA. It can confirm
        // nothing for G4AAA and serves as evidence that G4ABD was on the air at JO01AA.
        return station(call, "JN18AA", {qso("260502 1300", "G4ABD", "JO01AA")});
    };
    // Among near calls the locator has to agree first; then the serial decides, then the time.
    // With serial 005 logged, G4ABE two minutes off with 005 beats G4ABC at the same minute with
    // 003. Without serials, 1359 beats 1402 against 1400, one minute to two. In the contest of
    // four busts the closest pair goes first: 1359 with 1400, 1358 with 1401, 1357 with 1402 and
    // 1356 with 1403, which is 1, 3, 5 and 7 minutes, all inside the window of 10.
    const Contest contests[] = {
        {"a transposition",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "G4BAB", "JO01AA")}), b("G4ABB")},
         defaults,
         {{0, 0, S::busted_call, "the call is G4ABB: G4ABB line 1: 20260502 1401, G4AAA, JO01AA"},
          {1, 0, S::confirmed, "by G4AAA line 1: 20260502 1400, G4BAB, IO91WM"}}},
        {"a prefix missing, iaru",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA")}), b("PA/G4BBB")},
         defaults,
         {{0, 0, S::confirmed, "by PA/G4BBB line 1"}, {1, 0, S::confirmed, "by G4AAA line 1"}}},
        {"a prefix missing, distinct",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA")}), b("PA/G4BBB")},
         distinct,
         {{0, 0, S::busted_call, "the call is PA/G4BBB: "}, {1, 0, S::confirmed, "by G4AAA line 1"}}},
        {"a suffix missing, iaru",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "LZ3BD", "JO01AA")}), b("LZ3BD/2")},
         defaults,
         {{0, 0, S::confirmed, "by LZ3BD/2 line 1"}, {1, 0, S::confirmed, "by G4AAA line 1"}}},
        {"a suffix missing, distinct",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "LZ3BD", "JO01AA")}), b("LZ3BD/2")},
         distinct,
         {{0, 0, S::busted_call, "the call is LZ3BD/2: "}, {1, 0, S::confirmed, "by G4AAA line 1"}}},
        {"/P left out by the other side, iaru",
         {station("G4AAA/P", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA")}), b("G4BBB")},
         defaults,
         {{0, 0, S::confirmed, "by G4BBB line 1"}, {1, 0, S::confirmed, "by G4AAA/P line 1"}}},
        {"/P left out by the other side, distinct",
         {station("G4AAA/P", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA")}), b("G4BBB")},
         distinct,
         {{0, 0, S::confirmed, "by G4BBB line 1"}, {1, 0, S::busted_call, "the call is G4AAA/P: "}}},
        {"a near station that sent no log",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA"), qso("260502 1405", "G4BBC", "JO01AA")}),
          b("G4BBB")},
         defaults,
         {{0, 0, S::confirmed, "by G4BBB line 1"}, {0, 1, S::unique, ""}, {1, 0, S::confirmed, "by G4AAA line 1"}}},
        {"a call three other logs agree on",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "G4ABD", "JO01AA")}), b("G4ABC"), witness("F6AAA"),
          witness("DL1AAA"), witness("ON4AAA")},
         defaults,
         {{0, 0, S::unique, "3 other logs hold G4ABD at JO01AA"},
          {1, 0, S::not_in_log, "G4AAA's log holds no QSO with G4ABC"}}},
        {"a call too few other logs agree on",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "G4ABD", "JO01AA")}), b("G4ABC"), witness("F6AAA"),
          witness("DL1AAA"), witness("ON4AAA")},
         quorum_four,
         {{0, 0, S::busted_call, "the call is G4ABC: "}, {1, 0, S::confirmed, "by G4AAA line 1"}}},
        {"a near call with nothing else agreeing is no bust",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "G4ABD", "JO02AA")}), b("G4ABC")},
         defaults,
         {{0, 0, S::unique, ""}, {1, 0, S::not_in_log, "G4AAA's log holds no QSO with G4ABC"}}},
        {"of two near stations the serial sent decides",
         {station("G4AAA", "IO91WM", {exchanged("260502 1400", "G4ABD", "JO01AA", "59 005", "59 001")}),
          station("G4ABC", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 001", "59 003")}),
          station("G4ABE", "JO01AA", {exchanged("260502 1402", "G4AAA", "IO91WM", "59 001", "59 005")})},
         defaults,
         {{0, 0, S::busted_call, "the call is G4ABE: G4ABE line 1: 20260502 1402"},
          {1, 0, S::not_in_log, "G4AAA's log holds no QSO with G4ABC"},
          {2, 0, S::confirmed, "by G4AAA line 1"}}},
        {"then the nearer time",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "G4ABD", "JO01AA")}), b("G4ABC", "260502 1402"),
          b("G4ABE", "260502 1359")},
         defaults,
         {{0, 0, S::busted_call, "the call is G4ABE: "},
          {1, 0, S::not_in_log, ""},
          {2, 0, S::confirmed, "by G4AAA line 1"}}},
        {"four free records on either side in time are weighed",
         // Four calls busted at once, each a minute before the next: the
         // earliest is left the fourth of G4ABC's records after its own.
         {station("G4AAA", "IO91WM",
                  {qso("260502 1356", "G4ABD", "JO01AA"), qso("260502 1357", "G4ABE", "JO01AA"),
                   qso("260502 1358", "G4ABF", "JO01AA"), qso("260502 1359", "G4ABG", "JO01AA")}),
          station("G4ABC", "JO01AA",
                  {qso("260502 1400", "G4AAA", "IO91WM"), qso("260502 1401", "G4AAA", "IO91WM"),
                   qso("260502 1402", "G4AAA", "IO91WM"), qso("260502 1403", "G4AAA", "IO91WM")})},
         defaults,
         {{0, 0, S::busted_call, "the call is G4ABC: G4ABC line 4: 20260502 1403"},
          {0, 1, S::busted_call, "the call is G4ABC: G4ABC line 3: 20260502 1402"},
          {0, 2, S::busted_call, "the call is G4ABC: G4ABC line 2: 20260502 1401"},
          {0, 3, S::busted_call, "the call is G4ABC: G4ABC line 1: 20260502 1400"}}},
        {"a serial agreeing is not enough without the locator",
         {station("G4AAA", "IO91WM", {exchanged("260502 1400", "G4ABD", "JO02AA", "59 005", "59 001")}),
          station("G4ABC", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 001", "59 005")})},
         defaults,
         {{0, 0, S::unique, ""}, {1, 0, S::not_in_log, ""}}},
        {"an hour typo",
         {station("G4AAA", "IO91WM", {qso("260502 1501", "G4BBB", "JO01AA")}), b("G4BBB")},
         defaults,
         {{0, 0, S::time_mismatch, "60 minutes from G4BBB line 1: 20260502 1401, G4AAA, JO01AA"},
          {1, 0, S::time_mismatch, "60 minutes from G4AAA line 1: 20260502 1501, G4BBB, IO91WM"}}},
        {"a confirmed repeat",
         {station("G4AAA", "IO91WM", {qso("260502 1300", "G4BBB", "JO01AA"), qso("260502 1400", "G4BBB", "JO01AA")}),
          b("G4BBB")},
         defaults,
         {{0, 0, S::not_in_log, "nearest record 61 minutes from this: "},
          {0, 1, S::confirmed, "by G4BBB line 1"},
          {1, 0, S::confirmed, "by G4AAA line 2"}}},
        {"a miscopied serial, lost",
         {station("G4AAA", "IO91WM", {exchanged("260502 1400", "G4BBB", "JO01AA", "59 012", "59 001")}),
          station("G4BBB", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 001", "59 013")})},
         defaults,
         {{0, 0, S::wrong_serial, "serial 012 logged, 013 sent: G4BBB line 1: 20260502 1400, G4AAA, sent 59 013"},
          {1, 0, S::confirmed, "by G4AAA line 1: 20260502 1400, G4BBB, sent 59 001, IO91WM"}}},
        {"a miscopied serial, noted",
         {station("G4AAA", "IO91WM", {exchanged("260502 1400", "G4BBB", "JO01AA", "59 012", "59 001")}),
          station("G4BBB", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 001", "59 013")})},
         serial_note,
         {{0, 0, S::confirmed, "by G4BBB line 1: 20260502 1400, G4AAA, sent 59 013, JO01AA; serial 012 logged, 013 sent"},
          {1, 0, S::confirmed, "by G4AAA line 1"}}},
        {"serials that differ only in how they are written",
         {station("G4AAA", "IO91WM",
                  {exchanged("260502 1400", "G4BBB", "JO01AA", "59 011/", "59 1"),
                   exchanged("260502 1410", "G4CCC", "JO02AA", "59 11", "59 2"),
                   exchanged("260502 1420", "G4DDD", "JO03AA", "59 #0011 JO03", "59 3")}),
          station("G4BBB", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 001", "59 011")}),
          station("G4CCC", "JO02AA", {exchanged("260502 1410", "G4AAA", "IO91WM", "59 2", "59 011/")}),
          station("G4DDD", "JO03AA", {exchanged("260502 1420", "G4AAA", "IO91WM", "59 003", "59 11")})},
         defaults,
         {{0, 0, S::confirmed, "by G4BBB line 1"},
          {0, 1, S::confirmed, "by G4CCC line 1"},
          {0, 2, S::confirmed, "by G4DDD line 1"},
          {1, 0, S::confirmed, "by G4AAA line 1"}}},
        {"a serial sent without digits is not judged; one sent and not logged is wrong",
         {station("G4AAA", "IO91WM",
                  {exchanged("260502 1400", "G4BBB", "JO01AA", "59 001", "59 1"),
                   exchanged("260502 1410", "G4CCC", "JO02AA", "59", "59 2")}),
          station("G4BBB", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 1", "59 ABC")}),
          station("G4CCC", "JO02AA", {exchanged("260502 1410", "G4AAA", "IO91WM", "59 2", "59 013")})},
         defaults,
         {{0, 0, S::confirmed, "by G4BBB line 1: 20260502 1400, G4AAA, sent 59 ABC, JO01AA"},
          {0, 1, S::wrong_serial, "serial  logged, 013 sent: G4CCC line 1"}}},
        {"no report sent agrees with any logged, even where a wrong one loses the QSO",
         {station("G4AAA", "IO91WM", {exchanged("260502 1400", "G4BBB", "JO01AA", "55 1", "59 1")}),
          station("G4BBB", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 1", " 1")})},
         report_lose,
         {{0, 0, S::confirmed, "by G4BBB line 1: 20260502 1400, G4AAA, sent 1, JO01AA"}}},
        {"a miscopied report, lost",
         {station("G4AAA", "IO91WM", {exchanged("260502 1400", "G4BBB", "JO01AA", "55 1", "59 1")}),
          station("G4BBB", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 1", "57 1")})},
         report_lose,
         {{0, 0, S::wrong_report, "report 55 logged, 57 sent: G4BBB line 1"}, {1, 0, S::confirmed, "by G4AAA line 1"}}},
        {"a miscopied report, noted",
         {station("G4AAA", "IO91WM", {exchanged("260502 1400", "G4BBB", "JO01AA", "55 1", "59 1")}),
          station("G4BBB", "JO01AA", {exchanged("260502 1400", "G4AAA", "IO91WM", "59 1", "57 1")})},
         defaults,
         {{0, 0, S::confirmed, "by G4BBB line 1: 20260502 1400, G4AAA, sent 57 1, JO01AA; report 55 logged, 57 sent"}}},
        {"outside the contest period",
         {station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA"), qso("260503 1400", "G4CCC", "JO01AA")}),
          station("G4BBB", "JO01AA", {qso("260502 1401", "G4AAA", "IO91WM")})},
         period_of_day,
         {{0, 0, S::confirmed, "by G4BBB line 1"},
          {0, 1, S::out_of_period, "the contest ran 2026-05-02 14:00 to 2026-05-03 14:00 UTC"},
          {1, 0, S::confirmed, "by G4AAA line 1"}}},
    };
    for (const Contest& c : contests) {
        SCOPED_TRACE(c.what);
        CrossCheckSettings settings;
        // Applied to fresh settings in each round, so what one contest changes does not carry over
        // to the next.
        c.settings(settings);
        const auto verdicts = as_written(cross_check(c.logs, settings), c.logs);
        for (const Contest::Expected& e : c.expected) {
            const Verdict& v = verdicts[e.log][e.qso];
            EXPECT_STREQ(status_name(v.status), status_name(e.status)) << c.logs[e.log].call << " record " << e.qso;
            // Compares as many characters as the expected start has, so whatever the note says
            // after that is left open.
            EXPECT_EQ(v.note.substr(0, std::strlen(e.note)), e.note) << c.logs[e.log].call << " record " << e.qso;
            const bool scores = e.status == S::confirmed || e.status == S::unique;
            // Confirmed and unique are the two statuses that keep points. The test can ask for
            // more than 0 because the home locators and the logged ones in these contests can all
            // be measured; a log without a PWWLo added here would break it.
            EXPECT_EQ(v.points > 0, scores) << c.logs[e.log].call << " record " << e.qso;
        }
        // The logs in the other order: the same verdicts.
        const std::vector<StationLog> reversed(c.logs.rbegin(), c.logs.rend());
        // The notes have to be written with the reversed list, as the log indexes in these
        // verdicts point into it. The written notes name a log by its call and not by its index,
        // which is what lets the two runs be compared.
        const auto again = as_written(cross_check(reversed, settings), reversed);
        // Log l of the first run is log size - 1 - l of the second: of three logs, 0 is now 2 and
        // 1 stays 1. A pairing that depended on which log came first would give another note here.
        for (std::size_t l = 0; l < c.logs.size(); ++l)
            for (std::size_t q = 0; q < c.logs[l].qsos.size(); ++q)
                EXPECT_EQ(again[c.logs.size() - 1 - l][q].note, verdicts[l][q].note);
    }
}

TEST(CrossCheck, TheDefaultPeriodIsTheTdateMostLogsGive) {
    std::vector<StationLog> logs = {
        station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA"), qso("260506 1400", "G4BBB", "JO01AA")}),
        station("G4BBB", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM"), qso("260506 1400", "G4AAA", "IO91WM")}),
        station("G4CCC", "JO01AA", {}),
    };
    // The first two give the same days, with the year in four digits and in two, and must count as
    // two votes for one period against the one vote for June.
    logs[0].tdate = "20260502;20260503";
    logs[1].tdate = "260502;260503";
    logs[2].tdate = "20260601;20260602";
    const std::optional<Period> period = contest_period(logs);
    ASSERT_TRUE(period);
    EXPECT_EQ(period->begin, *edi::edi_minute("260502", "0000"));
    // Midnight after the last day: the 2nd and the 3rd in full, ending where the 4th begins.
    EXPECT_EQ(period->end, *edi::edi_minute("260504", "0000"));
    // check() sets no period, so cross_check has to work it out from the TDates itself.
    const auto verdicts = check(logs);
    // Four days later: out of the period on both sides, and no dupe.
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(verdicts[l][0].status, QsoStatus::confirmed);
        // The two records of the 6th agree with each other to the minute, but the period is looked
        // at first, so they are neither confirmed nor dupes of the QSOs on the 2nd.
        EXPECT_EQ(verdicts[l][1].status, QsoStatus::out_of_period);
        EXPECT_EQ(verdicts[l][1].note, "the contest ran 2026-05-02 00:00 to 2026-05-04 00:00 UTC");
    }
    // A TDate that cannot be read gives no vote. Log 0 is left as the one with a usable TDate, and
    // a single vote is enough.
    logs[2].tdate = logs[1].tdate = "bad";
    EXPECT_EQ(contest_period(logs)->begin, period->begin);  // the one log left that gives one
    logs[0].tdate = "";
    // With no usable TDate left there is no period at all, rather than an empty one.
    EXPECT_FALSE(contest_period(logs));
}

TEST(CrossCheck, TheDefaultPeriodIsWholeUtcDaysTheEarlierOnATie) {
    struct Case {
        const char* what;
        std::vector<const char*> tdates;
        std::optional<Period> period;
    };
    // Midnights that serve as starts and as ends: 2 to 3 May runs from may2 to may4, and 2 May
    // alone from may2 to may3.
    const long may2 = *edi::edi_minute("260502", "0000"), may3 = *edi::edi_minute("260503", "0000"),
               may4 = *edi::edi_minute("260504", "0000");
    // In the tie the later weekend is given first, so taking the first one met would fail. A
    // single day may be written once or twice over, and both count as the same period. Among the
    // unusable ones are a day with hyphens and a pair whose last day comes before its first.
    const Case cases[] = {
        {"the majority", {"20260502;20260503", "20260502;20260503", "20260509;20260510", ""}, Period{may2, may4}},
        {"a tie: the earlier", {"20260509;20260510", "20260502;20260503"}, Period{may2, may4}},
        {"YYMMDD and one day", {"260502", "260502;260502"}, Period{may2, may3}},
        {"blanks around the days", {" 20260502 ; 20260503 "}, Period{may2, may4}},
        {"none usable", {"", "2026-05-02", "20260503;20260502"}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<StationLog> logs;
        for (const char* tdate : c.tdates) {
            // The station and its band do not matter here, and there are no QSOs: the period comes
            // from the TDates alone.
            logs.push_back(station("G4AAA", "IO91WM", {}));
            logs.back().tdate = tdate;
        }
        const std::optional<Period> period = contest_period(logs);
        // Ends the test on a mismatch, because the block below reads through both periods once the
        // first one is there.
        ASSERT_EQ(period.has_value(), c.period.has_value()) << c.what;
        if (period) {
            EXPECT_EQ(period->begin, c.period->begin) << c.what;
            EXPECT_EQ(period->end, c.period->end) << c.what;
        }
    }
}

// Every record of a made-up contest gets the status it was made with, the
// side that copied wrong blamed, in a small contest and in one of 10,000 logs
// (every log checked, no record left out).
TEST(CrossCheck, AMadeUpContestGetsTheStatusesItWasMadeWith) {
    struct Size {
        unsigned seed;
        int stations, senders, contacts;
    };
    // 150 stations of which 120 send a log, then 11,000 of which 10,000 do. The stations that send
    // none are needed: QSOs with them are what can come out as unique.
    for (const Size size : {Size{7, 150, 120, 30}, Size{11, 11000, 10000, 12}}) {
        const std::vector<test::contest_gen::Station> stations =
            test::contest_gen::Generator(size.seed).contest(size.stations, size.senders, size.contacts);
        // One station comes back for each log sent, not for each station on the air. The loops
        // below use one index for stations, logs, profiles and verdicts, so the sizes have to
        // agree before they start.
        ASSERT_EQ(stations.size(), static_cast<std::size_t>(size.senders));
        std::vector<StationLog> logs;
        logs.reserve(stations.size());
        for (const test::contest_gen::Station& s : stations) logs.push_back(test::contest_gen::station_log(s));
        std::vector<ProfileNote> profiles;
        // This form also fills profiles, one for each log in the order of the logs, with what was
        // found to be wrong throughout that log.
        const auto verdicts = as_written(cross_check(logs, {}, profiles), logs);
        ASSERT_EQ(verdicts.size(), stations.size());
        // Each log made wrong in one consistent way is found so, and no other.
        std::map<std::string, int> profiled;
        for (std::size_t l = 0; l < stations.size(); ++l) {
            const test::contest_gen::Station& s = stations[l];
            // The words the profile must contain for the way this log was made wrong. The clock is
            // asked first, so a log with a shifted clock is expected to be reported for its times
            // whatever its reading says.
            const char* made = s.clock != 0                                          ? "times are"
                               : s.reading == test::contest_gen::Reading::swapped    ? "swapped"
                               : s.reading == test::contest_gen::Reading::renumbered ? "rising in time"
                               : s.reading == test::contest_gen::Reading::report_field ? "report field"
                                                                                       : "";
            // Works both ways: a log made without such a fault must have no profile found, and one
            // made with a fault must have the words for that very fault. A fault that is missed
            // and one that is imagined both fail.
            const bool right = *made == '\0' ? !profiles[l].found : profiles[l].text.find(made) != std::string::npos;
            EXPECT_TRUE(right) << s.call << " made " << made << ", profile: " << profiles[l].text;
            ++profiled[made];
        }
        // Each kind has to turn up at least once for the checks above to mean anything. This is
        // asked of the large contest alone; 120 logs need not contain all four.
        if (size.senders == 10000) {
            for (const char* kind : {"times are", "swapped", "rising in time", "report field"})
                EXPECT_GT(profiled[kind], 0) << kind;
        }
        std::map<std::string, int> seen;
        // Counts on past the ten that are printed, because the count goes up before it is compared
        // with 10, and it goes up for wrong records alone, as the test of right comes first.
        int wrong = 0;
        for (std::size_t l = 0; l < stations.size(); ++l) {
            // A record left out would shift the verdicts after it, so the sizes are settled before
            // any record is compared.
            ASSERT_EQ(verdicts[l].size(), stations[l].records.size());
            for (std::size_t q = 0; q < verdicts[l].size(); ++q) {
                const test::contest_gen::Record& r = stations[l].records[q];
                // Where the generator gives a note, it is the true call behind a bust, and the
                // verdict must name that call and not just report some bust. rfind with position 0
                // looks at the start of the note alone, and the colon keeps a longer call from
                // passing for it.
                const bool right = status_name(verdicts[l][q].status) == std::string(r.expected) &&
                                   (r.note.empty() || verdicts[l][q].note.rfind("the call is " + r.note + ":", 0) == 0);
                // The first few wrong ones are shown; a contest of 10,000 logs must not print thousands.
                if (!right && ++wrong <= 10)
                    ADD_FAILURE() << size.senders << " logs: " << stations[l].call << " " << r.call << " got "
                                  << status_name(verdicts[l][q].status) << " (" << verdicts[l][q].note << "), made "
                                  << r.expected << " " << r.note;
                // Counted by the status the record was made with and not by the one it got, so the
                // check at the end speaks of the generator and is not upset by a wrong verdict.
                ++seen[r.expected];
            }
        }
        // The real test of the contest: the failures above stop after ten, and this one gives the
        // full number.
        EXPECT_EQ(wrong, 0) << size.senders << " logs";
        // Every kind of fault was made.
        for (const char* status :
             {"confirmed", "not-in-log", "busted-call", "wrong-locator", "unique", "dupe", "time-mismatch"})
            EXPECT_GT(seen[status], 0) << status;
    }
}

}  // namespace

}  // namespace qrb::crosscheck
