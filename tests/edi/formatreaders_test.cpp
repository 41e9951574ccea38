// SPDX-License-Identifier: GPL-3.0-or-later
// The ADIF and Cabrillo readers on logs written by hand after the formats'
// published descriptions, as a few loggers' exports lay them out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "edi/logfile.h"
#include "edi/logwriters.h"

namespace qrb::edi {

namespace {

// Runs whole log files through read_file_logs and compares what comes out with expected text.
// read_fixture takes a file from the test data and read_text a string; both put a LineReader over
// it, collect the logs in the order the callback gets them, and keep the returned FileLogs beside
// them. The tests then flatten QSOs and problems to strings with qsos and problems, so that one
// comparison covers the fields, the line numbers and the order at once.
struct Read {
    FileLogs file;
    std::vector<EdiLog> logs;
};

// The text is taken by value because fmemopen reads straight from its buffer, which must be
// writable for the call and stay alive until fclose. Give it text that is not empty, as fmemopen
// may refuse a size of zero. The callback owns the log it is handed and moves it into the result.
Read read_text(std::string text, const StationDefaults& defaults = {}) {
    Read read;
    std::FILE* in = fmemopen(text.data(), text.size(), "rb");
    LineReader lines(in);
    read.file = read_file_logs(lines, [&](EdiLog&& log) { read.logs.push_back(std::move(log)); }, {}, {}, defaults);
    std::fclose(in);
    return read;
}

// A file that does not open is reported with its reason and gives a Read without logs. The check
// is an EXPECT since an ASSERT returns without a value and would not compile in a function that
// returns one.
Read read_fixture(const std::string& name, const StationDefaults& defaults = {}) {
    Read read;
    std::string why;
    std::FILE* in = open_input(std::string(QRB_TEST_DATA) + "/formats/" + name, why);
    EXPECT_NE(in, nullptr) << why;
    if (!in) return read;
    LineReader lines(in);
    read.file = read_file_logs(lines, [&](EdiLog&& log) { read.logs.push_back(std::move(log)); }, {}, {}, defaults);
    std::fclose(in);
    return read;
}

// Puts a QSO on one line: line number, date, time, call, mode, sent report/serial, received
// report/serial, locator. The exchange, the claimed points and a bad time are added only when
// there is something to tell, so an expected string without " x", " p" or " badtime" also checks
// that those are absent.
std::string qso_text(const EdiQso& q) {
    return std::to_string(q.line) + " " + q.date + " " + q.time + " " + q.call + " " + q.mode + " " + q.sent_rst +
           "/" + q.sent_serial + " " + q.received_rst + "/" + q.received_serial + " " + q.locator +
           (q.exchange.empty() ? "" : " x" + q.exchange) + (q.claimed_text.empty() ? "" : " p" + q.claimed_text) +
           (q.good_time ? "" : " badtime");
}

std::vector<std::string> qsos(const EdiLog& log) {
    std::vector<std::string> out;
    for (const EdiQso& q : log.qsos) out.push_back(qso_text(q));
    return out;
}

std::vector<std::string> problems(const EdiLog& log) {
    std::vector<std::string> out;
    for (const EdiProblem& p : log.problems)
        out.push_back(std::string(p.skipped ? "-" : "").append(std::to_string(p.line)).append(":").append(p.text));
    return out;
}

}  // namespace

TEST(FormatReaders, AnAdifExportOfTwoBandsIsTwoLogs) {
    const Read read = read_fixture("contest.adi");
    EXPECT_EQ(read.file.format, LogFormat::adif);
    ASSERT_EQ(read.logs.size(), 2u);
    const EdiLog& two = read.logs[0];
    EXPECT_EQ(two.header.value("PBand"), "144 MHz");
    EXPECT_EQ(two.header.value("PCall"), "PA3XYZ");
    EXPECT_EQ(two.header.value("PWWLo"), "JO22DC");
    EXPECT_EQ(two.header.value("TName"), "IARU-R1-VHF");
    EXPECT_EQ(two.header.value("TDate"), "20260502;20260502");
    // HHMMSS cut to HHMM, the eight-character locator to six, FREQ in MHz
    // for the band, the names in any case, a field across two lines.
    EXPECT_EQ(qsos(two), (std::vector<std::string>{"5 260502 1410 G4ABC 1 59/001 59/017 JO01AA",
                                                   "9 260502 1420 DL1CCC 2 599/002 579/7 JO31AA"}));
    // The 20 m QSO is said and left out.
    EXPECT_EQ(problems(two), (std::vector<std::string>{
                                 "-11:the QSO with K1ABC: BAND 20m is no VHF, UHF or microwave band; skipped"}));
    const EdiLog& seventy = read.logs[1];
    EXPECT_EQ(seventy.header.value("PBand"), "432 MHz");
    EXPECT_EQ(qsos(seventy), std::vector<std::string>{"10 260502 1800 G4ABC 6 59/001 59/003 JO01AA"});
}

TEST(FormatReaders, WhatAFileLacksComesFromTheOptionsOrIsSaidByItsField) {
    // With no defaults the log is still handed over, its PCall left empty, and the two missing
    // facts are problems without the skipped mark.
    const Read bare = read_fixture("noheader.adi");
    ASSERT_EQ(bare.logs.size(), 1u);
    EXPECT_EQ(problems(bare.logs[0]),
              (std::vector<std::string>{
                  "1:no STATION_CALLSIGN or OPERATOR and no --call: whose log this is cannot be told",
                  "1:no MY_GRIDSQUARE and no --locator: the station's locator is not known"}));
    EXPECT_EQ(bare.logs[0].header.value("PCall"), "");

    const Read given = read_fixture("noheader.adi", {"G4XYZ", "IO91WM", "OPEN", 0});
    ASSERT_EQ(given.logs.size(), 1u);
    // The message is evaluated only when the check fails, which is when there is a first problem
    // to index.
    EXPECT_TRUE(given.logs[0].problems.empty()) << problems(given.logs[0])[0];
    EXPECT_EQ(given.logs[0].header.value("PCall"), "G4XYZ");
    EXPECT_EQ(given.logs[0].header.value("PWWLo"), "IO91WM");
    EXPECT_EQ(given.logs[0].header.value("PSect"), "OPEN");
    // The records have neither mode nor reports: the empty mode leaves two spaces after the call,
    // and each empty report and serial leaves a bare slash. The locator JN18 stays at four
    // characters.
    EXPECT_EQ(qsos(given.logs[0]), (std::vector<std::string>{"1 260502 1450 ON4FFF  / / JO20AA",
                                                             "2 260502 1500 F6DDD  / / JN18"}));

    // A file's own field wins over the option.
    const Read own = read_fixture("contest.adi", {"G4XYZ", "IO91WM", "OPEN", 0});
    EXPECT_EQ(own.logs[0].header.value("PCall"), "PA3XYZ");
    EXPECT_EQ(own.logs[0].header.value("PSect"), "OPEN");
}

TEST(FormatReaders, ARegionOneCabrilloLogAfterAMailHeader) {
    const Read read = read_fixture("region1.cbr");
    EXPECT_EQ(read.file.format, LogFormat::cabrillo);
    ASSERT_EQ(read.logs.size(), 2u);
    const EdiLog& two = read.logs[0];
    EXPECT_EQ(two.header.value("PCall"), "SM5HHH/P");
    EXPECT_EQ(two.header.value("PWWLo"), "JO89AA");
    EXPECT_EQ(two.header.value("PBand"), "144 MHz");
    EXPECT_EQ(two.header.value("PSect"), "SINGLE-OP LOW");
    EXPECT_EQ(two.header.value("TName"), "IARU-R1-VHF");
    EXPECT_EQ(two.header.value("CToSc"), "");  // a claim of two bands is no claim of either
    EXPECT_EQ(qsos(two), (std::vector<std::string>{"13 260502 1510 G4AAA 1 59/001 59/007 IO91WM",
                                                   "14 260502 1520 OZ1GGG 2 599/002 599/011 JO55AA"}));
    // X-QSO: is a QSO not claimed: not read, and nothing said.
    EXPECT_EQ(problems(two),
              std::vector<std::string>{"-17:the frequency '14025' is no VHF, UHF or microwave band; skipped"});
    EXPECT_EQ(qsos(read.logs[1]), std::vector<std::string>{"15 260502 1800 OZ1GGG 1 59/001 59/004 JO55AA"});
}

TEST(FormatReaders, AnArrlVhfCabrilloLogOfLocatorsAlone) {
    const Read read = read_fixture("arrlvhf.log");
    ASSERT_EQ(read.logs.size(), 3u);  // 50, 144 and 1296 MHz; 222 MHz is no band here
    EXPECT_EQ(read.logs[0].header.value("PBand"), "50 MHz");
    EXPECT_EQ(read.logs[1].header.value("PBand"), "144 MHz");
    EXPECT_EQ(read.logs[2].header.value("PBand"), "1296 MHz");
    EXPECT_EQ(read.logs[0].header.value("PWWLo"), "FN42");
    EXPECT_EQ(read.logs[0].header.value("CToSc"), "");
    EXPECT_EQ(qsos(read.logs[1]), (std::vector<std::string>{"7 260613 1803 K1ABC 1 / / FN31",
                                                            "10 260613 2460 N1ZZ 1 / / FN20 badtime"}));
    EXPECT_EQ(problems(read.logs[0]),
              (std::vector<std::string>{"0:no END-OF-LOG: line: the file is cut short",
                                        "-8:the frequency '222' is no VHF, UHF or microwave band; skipped",
                                        "-11:a QSO: line of 7 words: neither frequency, mode, date, time, call, "
                                        "report, serial, locator, call, report, serial, locator nor the same with "
                                        "locators alone; skipped"}));
    EXPECT_EQ(problems(read.logs[1]), std::vector<std::string>{"10:date and time '2026-06-13 2460' are not YYYY-MM-DD HHMM"});
}

TEST(FormatReaders, TheFormatIsToldByContentAndBrokenInputIsSaid) {
    struct Case {
        const char* what;
        std::string text;
        LogFormat format;
        std::vector<std::string> problems;  // of the first log
        std::vector<long> lines;            // of its records, in order
    };
    const std::vector<Case> cases = {
        {"EDI", "[REG1TEST;1]\nPCall=G4A\n[QSORecords;0]\n[END;]\n", LogFormat::edi, {}, {}},
        {"a list", "G4ABC IO91WM\n", LogFormat::none, {}, {}},
        {"ADIF with no header", "<CALL:3>G4A <BAND:2>2m <QSO_DATE:8>20260502 <TIME_ON:4>1200 <EOR>\n",
         LogFormat::adif,
         {"1:no STATION_CALLSIGN or OPERATOR and no --call: whose log this is cannot be told",
          "1:no MY_GRIDSQUARE and no --locator: the station's locator is not known"},
         {1}},
        {"an ADIF record cut short", "<EOH>\n<CALL:3>G4A <BAND:2>2m <STATION_CALLSIGN:3>G4B <MY_GRIDSQUARE:6>IO91WM "
                                     "<APP_QRBTALLY_PSECT:1>S <QSO_DATE:8>20260502 <TIME_ON:4>1200 <EOR>\n<CALL:5>G",
         LogFormat::adif, {"3:the last record has no <EOR>: the file is cut short; it is not read"}, {2}},
        {"ADIF lengths that are not", "<EOH>\n<CALL:99999999>G4A <BAND:x>2m <CALL:3>G4C <BAND:2>2m <FOO> <EOR>\n",
         LogFormat::adif,
         {"2:<CALL:99999999>: the length of CALL is not a whole number up to 4096; the field is not read",
          "2:<BAND:x>: the length of BAND is not a whole number up to 4096; the field is not read",
          "2:<FOO> is neither a field with its length nor <EOH> or <EOR>",
          "2:QSO_DATE and TIME_ON ' ' are not YYYYMMDD and HHMM",
          "2:no STATION_CALLSIGN or OPERATOR and no --call: whose log this is cannot be told",
          "2:no MY_GRIDSQUARE and no --locator: the station's locator is not known"},
         {2}},
        {"ADIF records that give nothing", "<EOH>\n<BAND:2>2m <EOR>\n<CALL:3>G4C <EOR>\n", LogFormat::adif,
         {"-2:a record without CALL; skipped", "-3:a record without BAND or FREQ; skipped (give --band)"}, {}},
        {"Cabrillo header lines given twice and a line that is none",
         "START-OF-LOG: 3.0\nCALLSIGN: G4A\nCALLSIGN: G4B\nhello\nQSO: 144 CW 2026-05-02 1200 G4A IO91WM G4C IO91WN\n"
         "END-OF-LOG:\nQSO: 144 CW 2026-05-02 1200 G4A IO91WM G4D IO91WN\n",
         LogFormat::cabrillo,
         // The station's locator is the one its QSOs send.
         {"3:CALLSIGN: is given again; the first, 'G4A', counts", "4:not a TAG: value line: 'hello'",
          "-7:a QSO: line after END-OF-LOG:; skipped"},
         {5}},
        // ADIF has no lines: records that share one keep its number, in the
        // order they come.
        {"ADIF records on one line",
         "<CALL:2>F6<BAND:2>2m<EOR><CALL:3>G4C<BAND:2>2m<EOR>\n<CALL:3>G4D<BAND:2>2m<EOR>\n", LogFormat::adif,
         {"1:QSO_DATE and TIME_ON ' ' are not YYYYMMDD and HHMM", "1:QSO_DATE and TIME_ON ' ' are not YYYYMMDD and HHMM",
          "1:no STATION_CALLSIGN or OPERATOR and no --call: whose log this is cannot be told",
          "1:no MY_GRIDSQUARE and no --locator: the station's locator is not known",
          "2:QSO_DATE and TIME_ON ' ' are not YYYYMMDD and HHMM"},
         {1, 1, 2}},
    };
    for (const Case& c : cases) {
        const Read read = read_text(c.text);
        EXPECT_EQ(read.file.format, c.format) << c.what;
        // Text of no known format gives no log, and its one line is expected in held instead. The
        // checks below index the first log, so the loop has to move on here.
        if (c.format == LogFormat::none) {
            EXPECT_TRUE(read.logs.empty()) << c.what;
            EXPECT_EQ(read.file.held.size(), 1u) << c.what;
            continue;
        }
        // Even a case without QSOs must give a log. A failure here ends the whole test, not just
        // this case, because logs[0] would not exist.
        ASSERT_FALSE(read.logs.empty()) << c.what;
        EXPECT_EQ(problems(read.logs[0]), c.problems) << c.what;
        std::vector<long> lines;
        for (const EdiQso& q : read.logs[0].qsos) lines.push_back(q.line);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

}  // namespace qrb::edi
