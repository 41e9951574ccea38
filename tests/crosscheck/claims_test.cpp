// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/claims.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "edi/edireader.h"

namespace qrb::crosscheck {

namespace {

// Parses short EDI logs given as text and checks the points, totals and longest distance that
// claim_figures works out from them, and the header and QSO fields set_claims then writes. The
// tests run the same path: read_log turns the text into an EdiLog, a ClaimRule comes from the test
// or from claim_rule, and the results are compared with figures worked by hand. claim_figures has
// to run before set_claims, which takes its result.
edi::EdiLog read_log(std::string text) {
    std::vector<edi::EdiLog> logs;
    edi::EdiReader reader([&](edi::EdiLog&& log) { logs.push_back(std::move(log)); });
    // The stream reads from the buffer that text owns, so text has to live until the fclose below.
    std::FILE* in = fmemopen(text.data(), text.size(), "rb");
    edi::LineReader lines(in);
    edi::feed_lines(lines, reader);
    reader.finish();
    std::fclose(in);
    EXPECT_EQ(logs.size(), 1u);
    return logs.empty() ? edi::EdiLog() : logs.front();
}

// From IO91WM: JO01AA is 56 km, JO31AA 432 km under the iaru rule; a dupe,
// an ERROR record, a bad locator and a QSO without one score nothing.
constexpr const char* log_text =
    "[REG1TEST;1]\nPCall=G4XYZ\nPWWLo=io91wm\nPBand=144 MHz\nCToSc=1\n[QSORecords;6]\n"
    "261223;1902;G4ABC;1;59;001;59;017;;JO01AA;7;;N;N;\n"
    "261223;1915;DL1ABC;1;59;002;57;120;;jo31aa;455;;N;N;\n"
    "261223;1920;ERROR;1;59;003;;;;JO31AA;0;;;;\n"
    "261223;1931;g4abc;1;59;004;59;018;;JO01AA;57;;;;\n"
    "261223;1940;F6XYZ;1;59;005;59;001;;ZZ99;3;;;;\n"
    "261223;1950;PA0AAA;1;59;006;59;001;;;3;;;;\n"
    "[END;G4XYZ]\n";

}  // namespace

TEST(Claims, TheContestsScoringMakesTheTotalsFromTheSamePoints) {
    const edi::EdiLog log = read_log(log_text);
    struct Case {
        Scoring scoring;
        int multiplier;
        long score;
    };
    // 57 + 433 points in two large squares, JO01 and JO31.
    const std::vector<Case> cases = {{Scoring::points, 1, 490},
                                     {Scoring::points, 3, 1470},
                                     {Scoring::squares_times, 1, 980},
                                     {Scoring::square_bonus, 2, 2L * (490 + 2 * 500)}};
    // The scoring changes nothing but the score: 490 x 1, 490 x 3, 490 x 2 squares = 980, and 2 x
    // (490 + 2 x 500) = 2980.
    for (const Case& c : cases) {
        ClaimRule rule;
        rule.scoring = c.scoring;
        rule.multiplier = c.multiplier;
        const LogClaims claims = claim_figures(rule, log);
        EXPECT_EQ(claims.points, (std::vector<long>{57, 433, 0, 0, 0, 0}));
        EXPECT_EQ(claims.qsos, 2);
        EXPECT_EQ(claims.qso_points, 490);
        EXPECT_EQ(claims.squares, 2);
        EXPECT_EQ(claims.score, c.score) << static_cast<int>(c.scoring) << " x" << c.multiplier;
        EXPECT_EQ(claims.odx, "DL1ABC;JO31AA;432");
    }
}

TEST(Claims, AreWrittenIntoTheLogAndTheContestRulesGiveTheBandsMultiplier) {
    edi::EdiLog log = read_log(log_text);
    ContestRules rules;
    rules.bands = {{144, 4}, {432, 10}};
    rules.matching.identity = edi::CallIdentity::distinct;
    const ClaimRule rule = claim_rule(rules, 144);
    EXPECT_EQ(rule.multiplier, 4);
    // A band the rules do not list gets multiplier 1.
    EXPECT_EQ(claim_rule(rules, 1296).multiplier, 1);
    // Under distinct calls g4abc is still G4ABC: case never makes a station.
    const LogClaims claims = claim_figures(rule, log);
    set_claims(log, claims);
    EXPECT_EQ(log.qsos[0].claimed_text, "57");
    EXPECT_EQ(log.qsos[3].claimed_text, "0");
    // 490 points x 4, the multiplier of the 144 band.
    EXPECT_EQ(log.header.value("CToSc"), "1960");  // replaced where it stood
    EXPECT_EQ(log.header.find("CToSc")->line, 5);
    // Two QSOs, then the multiplier 4.
    EXPECT_EQ(log.header.value("CQSOs"), "2;4");
    EXPECT_EQ(log.header.value("CQSOP"), "490");
    EXPECT_EQ(log.header.value("CODXC"), "DL1ABC;JO31AA;432");
}

TEST(Claims, ALogWithoutAGoodHomeLocatorOrBandClaimsNothing) {
    // Three headers spoil the home locator (four characters, NIL, none at all); the last has a
    // good locator and a band that is not accepted. The one QSO would score 57 from IO91WM on 144
    // MHz.
    for (const char* header : {"PWWLo=IO91\nPBand=144 MHz\n", "PWWLo=NIL\nPBand=144 MHz\n", "PBand=144 MHz\n",
                               "PWWLo=IO91WM\nPBand=7 MHz\n"}) {
        const edi::EdiLog log = read_log(std::string("[REG1TEST;1]\nPCall=G4XYZ\n") + header +
                                         "[QSORecords;1]\n261223;1902;G4ABC;1;59;001;59;017;;JO01AA;7;;N;N;\n");
        const LogClaims claims = claim_figures(ClaimRule(), log);
        EXPECT_EQ(claims.points, std::vector<long>{0}) << header;
        EXPECT_EQ(claims.score, 0) << header;
        EXPECT_EQ(claims.odx, "") << header;
    }
}

}  // namespace qrb::crosscheck
