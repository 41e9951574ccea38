// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/companion.h"

#include <gtest/gtest.h>

#include <random>

#include "store/datafile.h"
#include "tests/support/flowrig.h"

namespace qrb::store {

namespace {

// Three contacts typed on the contact screen (the second a duplicate, the
// third NIL), then saved as LOG.DAT from the log menu.
struct Typed : test::FlowRig {
    // The clock must be in place before the keys run, because contacts take their times from it.
    // It moves on one second per reading, which puts the first contact at 19:00:00 and the third
    // at 19:00:02. The lambda holds this object's address, so the rig must not be used through a
    // copy.
    Typed() {
        setup(144, "N");
        program.clock = [this] { return now++; };
        run(record::Step::homeloc,
            "IO91WB<CR>G4ABC<CR>IO92AB<CR>yG4ABC<CR>JO01AA<CR>yF6XYZ<CR>nil<CR>n1log.dat<CR><IDLE>");
    }
    int64_t now = 1799089200;  // 2027-01-04 19:00:00 UTC
};

TEST(Companion, SaveAndLoadBringTheDetailsBack) {
    Typed t;
    ASSERT_EQ(t.contest.qsocount, 3);
    ASSERT_EQ(t.disk.files.count("LOG.DAT.QSO"), 1u);
    const std::string& file = t.disk.files["LOG.DAT.QSO"];
    // The comparison stops before the count line. These header lines tie the file to its contest,
    // and a load checks band and home against the data file.
    EXPECT_EQ(file.substr(0, file.find("count")), "qrbtally contacts 1\nband 144\nrule 0\nhome =IO91WB\n");
    EXPECT_NE(file.find("\n1 2027-01-04T19:00:00Z =G4ABC IO92AB "), std::string::npos) << file;
    // A NIL contact has no locator or figures, so NIL and four zeros stand in their places. The
    // end line repeats the number of contacts.
    EXPECT_NE(file.find("\n3 2027-01-04T19:00:02Z =F6XYZ NIL 0 0 0 0\nend 3\n"), std::string::npos) << file;

    // A fresh rig shares nothing with the first but the copied files, so whatever details it shows
    // were read from them.
    test::FlowRig r;
    r.disk.files = t.disk.files;
    r.run(record::Step::load_name, "log.dat<CR>");
    ASSERT_EQ(r.contest.qsocount, 3);
    for (int n = 1; n <= 3; ++n) {
        const record::ContactDetails& was = t.contest.details[static_cast<size_t>(n)];
        const record::ContactDetails& got = r.contest.details[static_cast<size_t>(n)];
        EXPECT_EQ(got.known, 1) << n;
        EXPECT_EQ(got.counted_at, was.counted_at) << n;
        EXPECT_EQ(got.locator, was.locator) << n;
        EXPECT_EQ(got.km, was.km) << n;
        EXPECT_EQ(got.bearing, was.bearing) << n;
        EXPECT_EQ(got.points, was.points) << n;
        EXPECT_EQ(got.dupe, was.dupe) << n;
    }
    // A duplicate scores nothing but keeps its distance, so zero points must not be taken for
    // unknown details.
    EXPECT_EQ(r.contest.details[2].dupe, 1);
    EXPECT_EQ(r.contest.details[2].points, 0);
    EXPECT_GT(r.contest.details[2].km, 0);
    // The screen's own values: the distance, bearing and points shown.
    EXPECT_EQ(r.contest.details[1].km, 168);
    // 168 km gives (168 - 1) / 50 = 3 whole steps, and 2 * 3 + 1 = 7 points.
    EXPECT_EQ(r.contest.details[1].points, 7);
    // Known details: "Loading data" stays, as for every load.
    EXPECT_EQ(r.text(25, 1, 30), "Loading data                  ");
    // The data file is the one it always was.
    EXPECT_EQ(r.disk.files["LOG.DAT"], datafile_bytes(r.contest));
}

TEST(Companion, OneThatDoesNotBelongToTheDataFileIsSetAside) {
    const Typed t;
    const std::string good = t.disk.files.at("LOG.DAT.QSO");
    // Changes the first place where the text occurs. If it does not occur, replace throws at npos,
    // so a change of format stops the test rather than leaving a case that spoils nothing.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    // The fixed seed gives the same noise on every run.
    std::mt19937 random(32);
    std::string noise(300, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // Cutting six bytes takes off exactly "end 3" and its line feed, leaving every contact line
    // whole. The spelling %47%34 stands for G4, the same callsign, yet it is refused because a
    // callsign has one accepted spelling.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 6)},
        {"cut inside a line", good.substr(0, good.find("=F6XYZ") + 3)},
        {"another callsign", replaced("=F6XYZ", "=F6XYY")},
        {"another band", replaced("band 144", "band 432")},
        {"another home", replaced("=IO91WB", "=IO91WC")},
        {"fewer contacts", replaced("count 3", "count 2")},
        {"numbers out of order", replaced("\n2 ", "\n4 ")},
        {"a duplicate with points", replaced("112 0 1", "112 5 1")},
        {"a bad date", replaced("2027-01-04T19:00:01Z", "2027-02-30T19:00:01Z")},
        {"bytes after the end", good + "4 ?\n"},
        {"a spelling with %", replaced("=G4ABC", "=%47%34ABC")},
        {"noise", noise},
        {"noise after the header", "qrbtally contacts 1\n" + noise},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        test::FlowRig r;
        r.disk.files = t.disk.files;
        r.disk.files["LOG.DAT.QSO"] = c.bytes;
        r.run(record::Step::load_name, "log.dat<CR>");
        EXPECT_EQ(r.contest.qsocount, 3) << c.what;  // the data file alone
        EXPECT_EQ(r.contest.calltable[3], "F6XYZ") << c.what;
        // One bad line costs the details of all three contacts: the companion file is taken whole
        // or not at all, while the contacts still come from the data file.
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(r.contest.details[static_cast<size_t>(n)].known, 0) << c.what;
        EXPECT_EQ(r.text(25, 1, 33), "Details not known: file set aside") << c.what;
        EXPECT_EQ(r.disk.files.count("LOG.DAT.QSO"), 0u) << c.what;
        // The refused file is moved with its bytes unchanged, so nothing in it is lost.
        EXPECT_EQ(r.disk.files["LOG.DAT.QSO.BAD"], c.bytes) << c.what;
    }
    // Missing: nothing to set aside, the same contest.
    test::FlowRig r;
    r.disk.files = t.disk.files;
    r.disk.files.erase("LOG.DAT.QSO");
    r.run(record::Step::load_name, "log.dat<CR>");
    EXPECT_EQ(r.contest.qsocount, 3);
    EXPECT_EQ(r.text(25, 1, 33), "Details of earlier QSOs not known");
}

TEST(Companion, ASaveCutOffBetweenItsTwoFilesKeepsTheDetails) {
    // The companion file of four contacts, the data file of three.
    Typed t;
    record::Contest four = t.contest;
    four.qsocount = 4;
    four.calltable.set(4, "DL1AA");
    // Contact 4 borrows the details of contact 1 so that its line is well formed and the extra
    // contact is the one difference from the data file.
    four.details[4] = t.contest.details[1];
    test::FlowRig r;
    r.disk.files = t.disk.files;
    r.disk.files["LOG.DAT.QSO"] = companion_bytes(four, 4);
    r.run(record::Step::load_name, "log.dat<CR>");
    EXPECT_EQ(r.contest.qsocount, 3);
    EXPECT_EQ(r.contest.details[3].known, 1);
    // The data file decides how many contacts there are, so the details of the fourth are dropped
    // and those of the first three stay.
    EXPECT_EQ(r.contest.details[4].known, 0);
}

TEST(Companion, ContactLinesCarryAnyCallsign) {
    record::ContactDetails d;
    d.known = 1;
    d.counted_at = 0;
    d.locator = "JO01AA";
    d.km = 20015;
    d.bearing = 359;
    d.points = 20015;
    std::string every;
    // All 256 byte values, among them the line feed, the zero byte and the % that begins an
    // escape. The counter is an int because a char could not reach 256 to end the loop.
    for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
    for (const std::string& call : {std::string("G4ABC"), std::string(), std::string(" %,\"="), every}) {
        const std::string line = contact_line(7, call, d);
        // A raw line feed in a callsign would split the contact over two lines of the file.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const auto read = read_contact_line(line);
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->n, 7);
        EXPECT_EQ(read->call, call);
        EXPECT_EQ(read->details.km, 20015);
        EXPECT_EQ(read->details.counted_at, 0);
    }
    // Numbers run from 1 to 1999 without leading zeros, so 0, 2000 and 01 fail. The others have a
    // missing = sign, a broken escape, a bare blank, a locator in small letters, a duplicate mark
    // other than 0 or 1, a distance too large, or figures after a ? for unknown details.
    for (const char* bad : {"", "0 ? =A", "2000 ? =A", "01 ? =A", "1 ? A", "1 ? =%4", "1 ? =%zz", "1 ? =a b",
                            "1 1970-01-01T00:00:00Z =A io91wb 1 1 1 0", "1 1970-01-01T00:00:00Z =A IO91WB 1 1 1 2",
                            "1 1970-01-01T00:00:00Z =A IO91WB 99999 1 1 0", "1 ? =A IO91WB 1 1 1 0"})
        EXPECT_FALSE(read_contact_line(bad)) << bad;
}

TEST(Companion, NoneIsWrittenBesideADevice) {
    Typed t;
    t.disk.devices.insert("PORT");
    t.run(record::Step::log_menu, "1port<CR><IDLE>");
    // The data itself did reach the device, so the missing companion is not just the result of a
    // failed save.
    EXPECT_EQ(t.disk.files.count("PORT"), 1u);
    EXPECT_EQ(t.disk.files.count("PORT.QSO"), 0u);
}

}  // namespace

}  // namespace qrb::store
