// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/edireader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qrb::edi {

namespace {

// Reads EDI text or a test file through LineReader and EdiReader, and checks the logs that come
// out and the problems noted on them. feed_lines passes the lines to the reader, which hands
// finished logs to a callback that collects them; finish() must follow the last line, since a log
// may end without [END;]. Problems carry line numbers of the whole input and tell a skipped line
// from one that was kept. The band names that loggers write are tested at the end through
// edi_band_mhz.
std::vector<EdiLog> read_text(std::string text, LineLimits limits = {}, EdiLimits kept = {}) {
    std::vector<EdiLog> logs;
    EdiReader reader([&](EdiLog&& log) { logs.push_back(std::move(log)); }, kept);
    std::FILE* in = fmemopen(text.data(), text.size(), "rb");
    LineReader lines(in, limits);
    EXPECT_EQ(feed_lines(lines, reader), LineReader::Got::end);
    reader.finish();
    std::fclose(in);
    return logs;
}

// Reads a file from the test data folder with the default limits; if it cannot be opened the test
// fails and the result is empty.
std::vector<EdiLog> read_file(const std::string& name) {
    std::vector<EdiLog> logs;
    // The callback holds a reference to logs, so logs is declared first and outlives the reader.
    // The log is moved in, not copied.
    EdiReader reader([&](EdiLog&& log) { logs.push_back(std::move(log)); });
    std::string why;
    std::FILE* in = open_input(std::string(QRB_TEST_DATA) + "/edi/" + name, why);
    EXPECT_NE(in, nullptr) << why;
    // gtest's fatal checks need a function that returns void, so the null file is stopped here by
    // hand before LineReader gets it.
    if (!in) return logs;
    LineReader lines(in);
    EXPECT_EQ(feed_lines(lines, reader), LineReader::Got::end);
    reader.finish();
    std::fclose(in);
    return logs;
}

// "line:text" of every problem, skipped ones marked with a leading '-'.
std::vector<std::string> problems(const EdiLog& log) {
    std::vector<std::string> out;
    for (const EdiProblem& p : log.problems) {
        const std::string line = std::to_string(p.line);
        out.push_back((p.skipped ? "-" : "") + line + ":" + p.text);
    }
    return out;
}

TEST(EdiReader, TwoSectionsAfterAMailHeaderAreTwoLogs) {
    const std::vector<EdiLog> logs = read_file("twobands.edi");
    ASSERT_EQ(logs.size(), 2u);

    const EdiLog& first = logs[0];
    EXPECT_EQ(first.line, 4);
    EXPECT_EQ(first.header.value("PCall"), "G4XYZ");  // written "pcall="
    // Keys are found in any case, both as written in the file and as asked for here.
    EXPECT_EQ(first.header.value("pwwlo"), "io91wm");
    EXPECT_EQ(first.header.find("PBand")->line, 9);
    EXPECT_EQ(edi_band_mhz(first.header.value("PBand")), 144);
    EXPECT_EQ(first.header.value("CODXC"), "DL1ABC;JO31AA;455");
    EXPECT_EQ(first.header.value("CQSOP"), "121");
    EXPECT_EQ(first.header.value("RCall"), "");
    EXPECT_EQ(first.announced, 4);
    // gtest evaluates the text after << only when the check fails, so element 0 is read only if
    // there is a problem.
    EXPECT_TRUE(first.problems.empty()) << problems(first)[0];
    ASSERT_EQ(first.qsos.size(), 4u);

    // A full record, checked field by field in the order of the line, so a shift by one field
    // would show.
    const EdiQso& dx = first.qsos[1];
    EXPECT_EQ(dx.line, 18);
    EXPECT_EQ(dx.date, "261223");
    EXPECT_EQ(dx.time, "1915");
    EXPECT_EQ(dx.call, "DL1ABC");
    EXPECT_EQ(dx.mode, "1");
    EXPECT_EQ(dx.sent_rst, "59");
    // Serials and reports are kept as text, so leading zeros survive; the claimed points are a
    // number.
    EXPECT_EQ(dx.sent_serial, "002");
    EXPECT_EQ(dx.received_rst, "57");
    EXPECT_EQ(dx.received_serial, "120");
    // The field between received serial and locator, here empty; it must still take its place or
    // the locator would slip into it.
    EXPECT_EQ(dx.exchange, "");
    EXPECT_EQ(dx.locator, "JO31AA");
    EXPECT_EQ(dx.claimed, 455);
    // The four marks after the points: new exchange, new locator, new DXCC and dupe. They are set
    // singly here, so a swapped pair is noticed.
    EXPECT_FALSE(dx.new_exchange);
    EXPECT_TRUE(dx.new_locator);
    EXPECT_TRUE(dx.new_dxcc);
    EXPECT_FALSE(dx.dupe);
    EXPECT_FALSE(dx.error);
    EXPECT_TRUE(dx.good_time);

    EXPECT_TRUE(first.qsos[2].error);
    // A record marked as an error is kept, without a locator, and not reported as a problem.
    EXPECT_EQ(first.qsos[2].locator, "");
    EXPECT_TRUE(first.qsos[3].dupe);
    EXPECT_EQ(first.qsos[3].claimed, 0);

    const EdiLog& second = logs[1];  // under the misspelt "[REGITEST;1]"
    EXPECT_EQ(second.line, 23);
    EXPECT_EQ(edi_band_mhz(second.header.value("PBand")), 432);
    ASSERT_EQ(second.qsos.size(), 2u);
    // A locator of four characters is taken as it stands.
    EXPECT_EQ(second.qsos[0].locator, "JN18");
    EXPECT_EQ(second.qsos[1].line, 29);
    EXPECT_TRUE(second.problems.empty());
}

TEST(EdiReader, OddLinesAreSaidWithTheirNumbers) {
    const std::string head = "[REG1TEST;1]\nPCall=G4XYZ\nPBand=144 MHz\n";
    // Exactly 15 fields, the last four empty. One more ';' makes an empty sixteenth, which is
    // accepted; an 'x' there is reported.
    const std::string good = "261223;1200;G4ABC;1;59;001;59;001;;JO01AA;57;;;;\n";
    // A record is skipped when it lacks a call or has fewer than 10 fields; a bad date or bad
    // points are noted and the record stays. Skipped records of the section still count towards
    // the announced number, so [QSORecords;2] with one good and one short record gets no second
    // note. A count of 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, matching the one
    // record, so it is refused by its number of digits.
    struct Case {
        const char* what;
        std::string text;
        int logs;
        // Needs one number for each expected log, as the loop below indexes it by log.
        std::vector<int> qsos;  // per log
        // A wrong count is known at the end of the section but carries the number of the
        // [QSORecords line that announced it.
        std::vector<std::string> problems;  // of the first log
    } cases[] = {
        {"a record with too few fields", head + "[QSORecords;2]\n" + good + "261223;1201;G4BCD;1;59\n", 1, {1},
         {"-6:a QSO record needs at least 10 fields, date to locator; this one has 5; skipped"}},
        {"a record without its locator field", head + "[QSORecords;2]\n" + good + "261223;1201;G4BCD;1;59;002;59;002;\n",
         1, {1}, {"-6:a QSO record needs at least 10 fields, date to locator; this one has 9; skipped"}},
        {"no call", head + "[QSORecords;1]\n261223;1200;;1;59;001;59;001;;JO01AA;57;;;;\n", 1, {0},
         {"-5:a QSO record without a call; skipped"}},
        {"a record in the header", head + "261223;1200;G4ABC;1;59;001;59;001;;JO01AA;57\n[QSORecords;1]\n" + good, 1,
         {1}, {"-4:a QSO record in the header, before [QSORecords; skipped"}},
        {"a record among the remarks", head + "[Remarks]\n" + good + "[QSORecords;1]\n" + good, 1, {1},
         {"-5:a QSO record outside a [QSORecords section; skipped"}},
        {"a record after the end", head + "[QSORecords;1]\n" + good + "[END;]\n" + good, 1, {1},
         {"-7:a QSO record after [END;]; skipped"}},
        {"a record before anything", good + head + "[QSORecords;1]\n" + good, 1, {1},
         {"-1:a QSO record before any [REG1TEST;1] or [QSORecords line; skipped"}},
        {"a header line that is not KEY=value", head + "just words\n[QSORecords;1]\n" + good, 1, {1},
         {"4:not a KEY=value header line: 'just words'"}},
        {"bad date, time and points", head + "[QSORecords;1]\n261323;2460;G4ABC;1;59;001;59;001;;JO01AA;x7\n", 1,
         {1},
         {"5:date and time '261323;2460' are not YYMMDD;HHMM or YYYYMMDD;HHMM", "5:QSO points 'x7' are not a whole number"}},
        {"more than fifteen fields", head + "[QSORecords;1]\n261223;1200;G4ABC;1;59;001;59;001;;JO01AA;57;;;;;x\n", 1,
         {1}, {"5:more than 15 fields in a QSO record; the rest is not read"}},
        {"an empty sixteenth field is no matter", head + "[QSORecords;1]\n" + good.substr(0, good.size() - 1) + ";\n",
         1, {1}, {}},
        {"a wrong count", head + "[QSORecords;3]\n" + good + "[END;]\n", 1, {1},
         {"4:[QSORecords;3] announces 3 records, the section holds 1"}},
        {"a wrong count without an end", head + "[QSORecords;0]\n" + good, 1, {1},
         {"4:[QSORecords;0] announces 0 records, the section holds 1"}},
        {"a count past 32 bits", head + "[QSORecords;4294967297]\n" + good + "[END;]\n", 1, {1},
         {"4:[QSORecords; announces a count of 10 digits, more records than any log holds"}},
        {"a count of eight digits is only wrong", head + "[QSORecords;99999999]\n" + good + "[END;]\n", 1, {1},
         {"4:[QSORecords;99999999] announces 99999999 records, the section holds 1"}},
        {"a header repeated", head + "PCall=G4ZZZ\n[QSORecords;1]\n" + good, 1, {1},
         {"4:PCall= is given again; the first, 'G4XYZ', counts"}},
        {"two bands in one header", head + "PBand=432 MHz\n[QSORecords;1]\n" + good, 1, {1},
         {"-4:PBand=432 MHz after PBand=144 MHz: one log holds one band"}},
        {"the same band twice is no matter", head + "PBand=145\n[QSORecords;1]\n" + good, 1, {1}, {}},
        {"no header at all", "[QSORecords;1]\n" + good, 1, {1},
         {"1:a log without a header: no [REG1TEST;1] line before it"}},
        {"a header without its first line", "PCall=G4XYZ\nPBand=144 MHz\n[QSORecords;1]\n" + good, 1, {1},
         {"3:no [REG1TEST;1] line: the header is taken from the lines above"}},
        {"a second header after records", head + "[QSORecords;1]\n" + good + "PBand=432 MHz\n[QSORecords;1]\n" + good,
         2, {1, 1}, {}},
        {"a KEY=value line among the records is no header of a new log",
         head + "[QSORecords;3]\n" + good + "Note=QRT at 1300\n" + good, 1, {2},
         {"-6:a QSO record needs at least 10 fields, date to locator; this one has 1; skipped"}},
        {"no records section", head, 1, {0}, {"1:this log has no [QSORecords section"}},
        {"a list is no EDI", "G4ABC JO01AA\nF6XYZ JN18AA\n", 0, {}, {}},
        {"mail words before are passed over", "Hello,\nmy log: 3 QSOs; 2 new; 1 dupe\n\n" + head +
                                                   "[QSORecords;1]\n" + good, 1, {1}, {}},
        {"blanks and case", "  [reg1test;1]  \n  pband = 144 MHz \n [qsorecords;1] \n" + good, 1, {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<EdiLog> logs = read_text(c.text);
        // Fatal, so that the loop does not run past c.qsos when there are more logs than expected.
        ASSERT_EQ(static_cast<int>(logs.size()), c.logs);
        for (std::size_t n = 0; n < logs.size(); ++n) EXPECT_EQ(static_cast<int>(logs[n].qsos.size()), c.qsos[n]);
        // A plain list gives no log at all, and then there is no logs[0] to ask.
        if (!logs.empty()) {
            EXPECT_EQ(problems(logs[0]), c.problems);
        }
    }
}

TEST(EdiReader, ASecondHeaderAfterRecordsStartsItsOwnLog) {
    const std::vector<EdiLog> logs =
        read_text("[REG1TEST;1]\nPBand=144 MHz\n[QSORecords;1]\n261223;1200;G4ABC;1;59;001;59;001;;JO01AA;57\n"
                 "PBand=432 MHz\n[QSORecords;1]\n261223;1300;G4ABC;1;59;001;59;001;;JO01AA;57\n");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(edi_band_mhz(logs[1].header.value("PBand")), 432);
    // The header line PBand=432 MHz is the fifth line. It opens the new log, so its number becomes
    // the log's line.
    EXPECT_EQ(logs[1].line, 5);
    EXPECT_EQ(problems(logs[1]), std::vector<std::string>{
                                     "5:a header line after QSO records: a new log starts here, without [REG1TEST;1]"});
    EXPECT_EQ(logs[1].qsos[0].time, "1300");
}

TEST(EdiReader, ALineTooLongIsSkippedAndSaid) {
    const std::string text = "[REG1TEST;1]\n[QSORecords;2]\n261223;1200;G4ABC;1;59;001;59;001;;JO01AA;57\n" +
                             std::string(200, 'x') + "\n";
    // The first limit is 100 bytes for a line; the fourth line has 200.
    const std::vector<EdiLog> logs = read_text(text, {100, 1 << 20});
    ASSERT_EQ(logs.size(), 1u);
    // The reader goes on after such a line. It also counts as one of the two announced records, so
    // no wrong count is reported.
    EXPECT_EQ(problems(logs[0]), std::vector<std::string>{"-4:a line of 200 bytes, longer than any log line; skipped"});
}

// The limits given are 4 QSO records for the whole input and 2 problems.
TEST(EdiReader, WhatOneInputKeepsIsBounded) {
    std::string text = "[REG1TEST;1]\n[QSORecords;9]\n";
    for (int n = 0; n < 6; ++n) text += "261223;1200;G" + std::to_string(n) + "AA;1;59;001;59;001;;JO01AA;57\n";
    // Day 99 is no date, so these three would add problems if they were still read.
    for (int n = 0; n < 3; ++n) text += "261299;1200;M" + std::to_string(n) + "AA;1;59;001;59;001;;JO01AA;57\n";
    text += "[REG1TEST;1]\n[QSORecords;1]\n261223;1200;F6XYZ;1;59;001;59;001;;JN18AA;57\n";
    const std::vector<EdiLog> logs = read_text(text, {}, {4, 2});
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].qsos.size(), 4u);
    EXPECT_EQ(problems(logs[0]), std::vector<std::string>{
        "-7:more than 4 QSO records in one input: this one and the rest are not read"});
    EXPECT_EQ(logs[0].unsaid, 0);
    EXPECT_TRUE(logs[1].qsos.empty());  // the limit is on the whole input

    // Problems beyond the limit are counted, not kept.
    std::string bad = "[REG1TEST;1]\n[QSORecords;5]\n";
    // Five records within the record limit, each with one problem.
    for (int n = 0; n < 5; ++n) bad += "261299;1200;G" + std::to_string(n) + "AA;1;59;001;59;001;;JO01AA;57\n";
    const std::vector<EdiLog> noisy = read_text(bad, {}, {100, 2});
    ASSERT_EQ(noisy.size(), 1u);
    EXPECT_EQ(noisy[0].problems.size(), 2u);
    // Two problems kept and three counted make the five, so nothing is lost from the number. The
    // records themselves all stay.
    EXPECT_EQ(noisy[0].unsaid, 3);
    EXPECT_EQ(noisy[0].qsos.size(), 5u);
}

// A bare number is MHz, the decimal sign may be comma or point, and blanks and case do not matter.
// The answer is one fixed number for the band, not the frequency written: "1,3 GHz" is 1300 MHz
// and gives 1296. 0 means that no band is named.
TEST(EdiReader, BandsInTheFormsLoggersWrite) {
    struct Case {
        const char* text;
        int mhz;
    } cases[] = {
        {"50 MHz", 50},       {"50", 50},         {"6m", 50},          {"70 MHz", 70},       {"4 m", 70},
        {"144 MHz", 144},     {"144", 144},       {"145 MHz", 144},    {"2m", 144},          {"2 M", 144},
        {"432 MHz", 432},     {"435", 432},       {"430 MHz", 432},    {"70cm", 432},        {"70 CM", 432},
        {"1296 MHz", 1296},   {"1,3 GHz", 1296},  {"1.3GHz", 1296},    {"23cm", 1296},       {"2,3 GHz", 2320},
        {"2320", 2320},       {"13cm", 2320},     {"3,4 GHz", 3400},   {"9cm", 3400},        {"5,7 GHz", 5760},
        {"6cm", 5760},        {"10 GHz", 10368},  {"3cm", 10368},      {"24 GHz", 24048},    {"1,2cm", 24048},
        {"47 GHz", 47088},    {"76 GHz", 76032},  {"122 GHz", 122250}, {"134 GHz", 134000},  {"241 GHz", 241000},
        {"", 0},              {"MHz", 0},         {"28 MHz", 0},       {"144x", 0},          {"1,3,5 GHz", 0},
        {"10 km", 0},         {"-144", 0},        {"7cm", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(edi_band_mhz(c.text), c.mhz) << c.text;
}

TEST(EdiReader, BandsEndAtTheirEdges) {
    // The lowest and highest frequency that names each band, in MHz: one
    // below and one above name none.
    const struct {
        // Both edges belong to the band. 1200 and 1300 give 1296, while 1199 and 1301 give 0.
        int low, high, mhz;
    } bands[] = {
        {50, 54, 50},          {70, 71, 70},          {144, 148, 144},          {430, 440, 432},
        {1200, 1300, 1296},    {2300, 2450, 2320},    {3300, 3500, 3400},       {5650, 5850, 5760},
        {10000, 10500, 10368}, {24000, 24250, 24048}, {47000, 47200, 47088},    {75500, 81000, 76032},
        {122000, 123000, 122250}, {134000, 141000, 134000}, {241000, 250000, 241000},
    };
    for (const auto& b : bands) {
        // The unit is left out at one edge and written at the other, so both spellings meet the
        // limits.
        EXPECT_EQ(edi_band_mhz(std::to_string(b.low)), b.mhz) << b.low;
        EXPECT_EQ(edi_band_mhz(std::to_string(b.high) + " MHz"), b.mhz) << b.high;
        EXPECT_EQ(edi_band_mhz(std::to_string(b.low - 1) + " MHz"), 0) << b.low - 1;
        EXPECT_EQ(edi_band_mhz(std::to_string(b.high + 1)), 0) << b.high + 1;
    }
    // Frequencies are not rounded into a band: 54,1 MHz lies above 54 and gives 0, and so does
    // 250,001 GHz. Wavelengths are matched by name and not converted: 24 cm would be about 1249
    // MHz, within 1200 to 1300, and still names no band. 0,7m is the same length as 70cm and gives
    // 432.
    struct Case {
        const char* text;
        int mhz;
    } cases[] = {
        // Edges written in GHz or with decimals: the product must land on the edge.
        {"1,2 GHz", 1296},    {"1,199 GHz", 0},      {"1,301 GHz", 0},     {"2,45 GHz", 2320},
        {"3,3 GHz", 3400},    {"5,85 GHz", 5760},    {"10,5 GHz", 10368},  {"24,25 GHz", 24048},
        {"47,2 GHz", 47088},  {"75,5 GHz", 76032},   {"81 GHz", 76032},    {"250 GHz", 241000},
        {"250,001 GHz", 0},   {"0,054 GHz", 50},     {"54,1", 0},          {"49,9 MHz", 0},
        // A wavelength names its band exactly, in m, cm or mm.
        {"2,5mm", 122250},    {"2mm", 134000},       {"1,2mm", 241000},    {"4mm", 76032},
        {"6mm", 47088},       {"12 mm", 24048},      {"0,7m", 432},        {"24cm", 0},
        {"22cm", 0},          {"1,25cm", 0},         {"5m", 0},            {"3mm", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(edi_band_mhz(c.text), c.mhz) << c.text;
}

}  // namespace

}  // namespace qrb::edi
