// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/crosscheck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/contestgen.h"

namespace qrb::crosscheck {

namespace {

// A QSO at "YYMMDD HHMM".
CheckQso qso(const std::string& at, const std::string& call, const std::string& locator) {
    CheckQso q;
    q.line = 0;
    q.minute = edi::edi_minute(at.substr(0, 6), at.substr(7));
    q.call = call;
    q.locator = locator;
    return q;
}

StationLog station(const std::string& call, const std::string& locator, std::vector<CheckQso> qsos, int band = 144) {
    for (std::size_t n = 0; n < qsos.size(); ++n) qsos[n].line = static_cast<long>(n + 1);
    return {call, locator, band, std::move(qsos)};
}

TEST(NearCall, OneEditOrAPortableSuffix) {
    struct Case {
        const char* logged;
        const char* sender;
        bool near;
    };
    const Case cases[] = {
        {"G4ABD", "G4ABC", true},      // substitution
        {"G4AB", "G4ABC", true},       // deletion
        {"G4ABCC", "G4ABC", true},     // insertion
        {"G44ABC", "G4ABC", true},     // insertion in the middle
        {"g4abd", "G4ABC", true},      // case does not count
        {"G4ABC/P", "G4ABC", true},    // a suffix more
        {"G4ABC", "G4ABC/M", true},    // a suffix less
        {"G4ABC/A", "G4ABC/P", true},  // another suffix
        {"G4ABC", "G4ABC", false},     // the same call is not a near one
        {"G4ABC", "g4abc", false},
        {"G4BAC", "G4ABC", false},     // two characters swapped: two edits
        {"G4ABE/P", "G4ABC", false},   // a suffix and a letter
        {"G4XYZ", "G4ABC", false},
        {"G4ABC/QRP", "G4ABC", false}, // not one of the portable suffixes
    };
    for (const Case& c : cases) EXPECT_EQ(near_call(c.logged, c.sender), c.near) << c.logged << " " << c.sender;
}

std::vector<std::vector<Verdict>> check(const std::vector<StationLog>& logs, scoring::Rule rule = scoring::Rule::iaru,
                                        int window = 10) {
    CrossCheckSettings settings;
    settings.rule = rule;
    settings.window = window;
    return cross_check(logs, settings);
}

TEST(CrossCheck, TheTwoRecordsOfOneQsoMayBeAWindowApart) {
    struct Case {
        const char* mine;
        const char* theirs;
        int window;
        QsoStatus status;
    };
    const Case cases[] = {
        {"260502 1400", "260502 1410", 10, QsoStatus::confirmed},
        {"260502 1410", "260502 1400", 10, QsoStatus::confirmed},
        {"260502 1400", "260502 1411", 10, QsoStatus::not_in_log},
        {"260502 2358", "260503 0003", 10, QsoStatus::confirmed},  // across midnight
        {"260502 0003", "260503 0003", 10, QsoStatus::not_in_log},   // the same time a day later
        {"260502 1400", "260502 1400", 0, QsoStatus::confirmed},
        {"260502 1400", "260502 1401", 0, QsoStatus::not_in_log},
        {"260502 1400", "260502 1500", 60, QsoStatus::confirmed},
    };
    for (const Case& c : cases) {
        const auto verdicts = check({station("G4AAA", "IO91WM", {qso(c.mine, "G4BBB", "JO01AA")}),
                                     station("G4BBB", "JO01AA", {qso(c.theirs, "G4AAA", "IO91WM")})},
                                    scoring::Rule::iaru, c.window);
        EXPECT_EQ(verdicts[0][0].status, c.status) << c.mine << " " << c.theirs << " window " << c.window;
        EXPECT_EQ(verdicts[1][0].status, c.status) << c.mine << " " << c.theirs << " window " << c.window;
        EXPECT_EQ(verdicts[0][0].points, c.status == QsoStatus::confirmed ? 57 : 0);
    }
}

TEST(CrossCheck, OnlyTheSameBandConfirms) {
    const auto verdicts = check({station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "JO01AA")}, 144),
                                 station("G4BBB", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM")}, 432)});
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::unique);
    EXPECT_EQ(verdicts[0][0].points, 57);
    EXPECT_EQ(verdicts[1][0].status, QsoStatus::unique);
}

TEST(CrossCheck, ABustedCallIsFoundAmongTheLogsSent) {
    // The calls logged match no log; the logs of calls one edit (or a
    // suffix) away hold the QSOs. G4XYZ sent a log but never worked G4AAA,
    // so a call near it is not taken for it.
    const auto verdicts = check({
        station("G4AAA", "IO91WM",
                {qso("260502 1400", "G4ABD", "JO01AA"), qso("260502 1500", "DL1XY", "JO31AA"),
                 qso("260502 1530", "PA3ABCC", "JO22AA"), qso("260502 1600", "ON4XX/P", "JO20AA"),
                 qso("260502 1700", "G4XYY", "JO02AA")}),
        station("G4ABC", "JO01AA", {qso("260502 1401", "G4AAA", "IO91WM")}),
        station("DL1XYZ", "JO31AA", {qso("260502 1500", "G4AAA", "IO91WM")}),
        station("PA3ABC", "JO22AA", {qso("260502 1529", "G4AAA", "IO91WM")}),
        station("ON4XX", "JO20AA", {qso("260502 1600", "G4AAA", "IO91WM")}),
        station("G4XYZ", "JO02AA", {}),
    });
    const char* truths[] = {"G4ABC", "DL1XYZ", "PA3ABC", "ON4XX"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(verdicts[0][n].status, QsoStatus::busted_call) << truths[n];
        EXPECT_EQ(verdicts[0][n].note, truths[n]);
        EXPECT_EQ(verdicts[0][n].points, 0);
        // The side that copied right keeps its QSO.
        EXPECT_EQ(verdicts[n + 1][0].status, QsoStatus::confirmed) << truths[n];
    }
    EXPECT_EQ(verdicts[0][4].status, QsoStatus::unique);
}

TEST(CrossCheck, ACallThatSentALogCanStillBeABustOfAnother) {
    // G4ABD sent a log without this QSO; G4ABC's log holds it at that time.
    const auto verdicts = check({
        station("G4AAA", "IO91WM", {qso("260502 1400", "G4ABD", "JO01AA")}),
        station("G4ABC", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM")}),
        station("G4ABD", "JO02AA", {qso("260502 1200", "G4AAA", "IO91WM")}),
    });
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::busted_call);
    EXPECT_EQ(verdicts[0][0].note, "G4ABC");
    EXPECT_EQ(verdicts[1][0].status, QsoStatus::confirmed);
    EXPECT_EQ(verdicts[2][0].status, QsoStatus::not_in_log);
    EXPECT_EQ(verdicts[2][0].note, "G4AAA logged G4ABD 120 minutes from this");
}

TEST(CrossCheck, ARepeatInThePartnersLogStillConfirms) {
    // G4BBB logged G4AAA twice; its second record is this QSO, a dupe on
    // G4BBB's side only.
    const auto verdicts = check({
        station("G4AAA", "IO91WM", {qso("260502 1800", "G4BBB", "JO01AA")}),
        station("G4BBB", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM"), qso("260502 1801", "g4aaa", "IO91WM")}),
    });
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::confirmed);
    EXPECT_EQ(verdicts[1][0].status, QsoStatus::not_in_log);
    EXPECT_EQ(verdicts[1][1].status, QsoStatus::dupe);
    EXPECT_EQ(verdicts[1][1].note, "repeats line 1");
}

TEST(CrossCheck, LocatorsAreComparedWithThePartnersOwn) {
    const auto verdicts = check({
        station("G4AAA", "IO91WM", {qso("260502 1400", "G4BBB", "jo01ab"), qso("260502 1500", "G4CCC", "jo02aa")}),
        station("G4BBB", "JO01AA", {qso("260502 1400", "G4AAA", "IO91WM")}),
        station("G4CCC", "jo02aa", {qso("260502 1500", "G4AAA", "io91wm")}),
    });
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::wrong_locator);
    EXPECT_EQ(verdicts[0][0].note, "JO01AA");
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
        EXPECT_EQ(verdicts[0][0].points, 57);
        EXPECT_EQ(verdicts[0][0].note, "G4BBB's log gives no six-character PWWLo to compare");
        // The other side has nothing to measure from.
        EXPECT_EQ(verdicts[1][0].status, QsoStatus::confirmed);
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
    const auto no_home = check({station("G4AAA", "IO91", {qso("260502 1400", "ON4XYZ", "JO01AA")})});
    EXPECT_EQ(no_home[0][0].points, 0);
    EXPECT_EQ(no_home[0][0].note, "no six-character PWWLo in this log to measure from");
}

TEST(CrossCheck, ErrorRecordsAndRecordsWithoutATime) {
    CheckQso error = qso("260502 1400", "ERROR", "JO01AA");
    error.error = true;
    CheckQso untimed = qso("260502 1400", "G4BBB", "JO01AA");
    untimed.minute.reset();
    const auto verdicts = check({
        station("G4AAA", "IO91WM", {error, untimed, qso("260502 1500", "G4BBB", "JO01AA")}),
        station("G4BBB", "JO01AA", {qso("260502 1500", "G4AAA", "IO91WM"), qso("260502 1600", "ERROR", "IO91WM")}),
    });
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::error);
    EXPECT_EQ(verdicts[0][0].points, 0);
    EXPECT_EQ(verdicts[0][1].status, QsoStatus::not_in_log);
    EXPECT_EQ(verdicts[0][1].note, "no good date and time to match");
    EXPECT_EQ(verdicts[0][2].status, QsoStatus::dupe);  // the untimed record was the first
    EXPECT_EQ(verdicts[1][0].status, QsoStatus::confirmed);
    // A call ERROR with no mark from the logger is a call like any other.
    EXPECT_EQ(verdicts[1][1].status, QsoStatus::unique);
}

TEST(CrossCheck, SerialsAndReportsAreNoted) {
    CheckQso mine = qso("260502 1400", "G4BBB", "JO01AA");
    mine.received_serial = "012";
    mine.received_rst = "59";
    CheckQso theirs = qso("260502 1400", "G4AAA", "IO91WM");
    theirs.sent_serial = "13";
    theirs.sent_rst = "57";
    const auto verdicts = check({station("G4AAA", "IO91WM", {mine}), station("G4BBB", "JO01AA", {theirs})});
    EXPECT_EQ(verdicts[0][0].status, QsoStatus::confirmed);
    EXPECT_EQ(verdicts[0][0].note, "serial 012 logged, 13 sent; report 59 logged, 57 sent");
    theirs.sent_serial = "12";
    theirs.sent_rst = "59";
    EXPECT_EQ(check({station("G4AAA", "IO91WM", {mine}), station("G4BBB", "JO01AA", {theirs})})[0][0].note, "");
}

TEST(CrossCheck, AMadeUpContestGetsTheStatusesItWasMadeWith) {
    test::contest_gen::Generator generator(7);
    const std::vector<test::contest_gen::Station> stations = generator.contest(150, 120, 30);
    std::vector<StationLog> logs;
    logs.reserve(stations.size());
    for (const test::contest_gen::Station& s : stations) logs.push_back(test::contest_gen::station_log(s));
    const auto verdicts = check(logs);
    std::map<std::string, int> seen;
    for (std::size_t l = 0; l < stations.size(); ++l) {
        ASSERT_EQ(verdicts[l].size(), stations[l].records.size());
        for (std::size_t q = 0; q < verdicts[l].size(); ++q) {
            const test::contest_gen::Record& r = stations[l].records[q];
            EXPECT_STREQ(status_name(verdicts[l][q].status), r.expected) << stations[l].call << " " << r.call;
            if (!r.note.empty()) {
                EXPECT_EQ(verdicts[l][q].note, r.note);
            }
            ++seen[r.expected];
        }
    }
    // Every kind of fault was made.
    for (const char* status : {"confirmed", "not-in-log", "busted-call", "wrong-locator", "unique", "dupe"})
        EXPECT_GT(seen[status], 0) << status;
}

}  // namespace

}  // namespace qrb::crosscheck
