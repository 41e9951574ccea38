// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/logwriters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "edi/edireader.h"

namespace qrb::edi {

namespace {

// Takes the text by value because fmemopen works on a writable buffer in place; that copy has to
// outlive the stream, so the stream is closed before the function returns. The reader hands over
// each log through the callback, and the vector collects them in order.
std::vector<EdiLog> read_edi(std::string text) {
    std::vector<EdiLog> logs;
    EdiReader reader([&](EdiLog&& log) { logs.push_back(std::move(log)); });
    std::FILE* in = fmemopen(text.data(), text.size(), "rb");
    LineReader lines(in);
    feed_lines(lines, reader);
    reader.finish();
    std::fclose(in);
    return logs;
}

std::vector<EdiLog> read_edi_file(const std::filesystem::path& path) {
    std::vector<EdiLog> logs;
    EdiReader reader([&](EdiLog&& log) { logs.push_back(std::move(log)); });
    std::string why;
    std::FILE* in = open_input(path.string(), why);
    EXPECT_NE(in, nullptr) << why;
    // EXPECT_NE only records the failure, and gtest's fatal assertions cannot be used in a
    // function that returns a value. This return keeps a null stream away from LineReader; the
    // caller then gets no logs and its loop does nothing.
    if (!in) return logs;
    LineReader lines(in);
    feed_lines(lines, reader);
    reader.finish();
    std::fclose(in);
    return logs;
}

// The fields of a record as its line shows them, the line number aside.
std::string record_text(const EdiQso& q) {
    // Joining the fields into one string lets a single EXPECT_EQ compare a whole record and print
    // both sides when they differ. The first contact of small_log gives
    // "261223|1902|G4ABC|2|599|001|579|017||JO01AA|57|T": its exchange is unset, and T stands for
    // good_time.
    return q.date + "|" + q.time + "|" + q.call + "|" + q.mode + "|" + q.sent_rst + "|" + q.sent_serial + "|" +
           q.received_rst + "|" + q.received_serial + "|" + q.exchange + "|" + q.locator + "|" + q.claimed_text +
           "|" + (q.new_exchange ? "N" : "") + (q.new_locator ? "N" : "") + (q.new_dxcc ? "N" : "") +
           (q.dupe ? "D" : "") + (q.error ? "E" : "") + (q.good_time ? "T" : "");
}

// Two contacts that between them cover a full record and one with gaps. Tests below change header
// fields by position, so the order matters: index 3 is PBand and index 5 is CToSc.
EdiLog small_log() {
    EdiLog log;
    log.header.fields = {{1, "TName", "Club Test"}, {2, "PCall", "G4XYZ"}, {3, "PWWLo", "IO91WM"},
                         {4, "PBand", "1,3 GHz"},  {5, "PSect", "SINGLE LOW"}, {6, "CToSc", "120"}};
    EdiQso& a = log.qsos.emplace_back();
    a.date = "261223";
    a.time = "1902";
    a.call = "G4ABC";
    a.mode = "2";
    a.sent_rst = "599";
    a.sent_serial = "001";
    a.received_rst = "579";
    a.received_serial = "017";
    a.locator = "JO01AA";
    a.claimed_text = "57";
    a.good_time = true;
    // Starts as a copy, so the date, both reports and good_time carry over. Growing the vector may
    // move its elements, so the reference a must not be used after this line.
    EdiQso& b = log.qsos.emplace_back(a);
    b.time = "1915";
    b.call = "DL1ABC/P";
    b.mode = "6";
    b.sent_serial = "002";
    // The empty serial and locator show how each format treats a missing value: ADIF drops the
    // field, Cabrillo writes "-" to keep its columns.
    b.received_serial = "";
    b.locator = "";
    b.claimed_text = "0";
    b.dupe = true;
    return log;
}

}  // namespace

TEST(LogWriters, EveryTestLogWrittenAsEdiReadsBackTheSame) {
    for (const char* folder : {"edi", "check"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(QRB_TEST_DATA) + "/" + folder)) {
            for (const EdiLog& log : read_edi_file(entry.path())) {
                const std::string written = edi_text(log);
                const std::vector<EdiLog> back = read_edi(written);
                // The written text is added to the message so that a failing file can be judged
                // from the test output. Exactly one log must come back before front() is used.
                ASSERT_EQ(back.size(), 1u) << entry.path() << "\n" << written;
                const EdiLog& again = back.front();
                // Checks only the fields the original had, looked up by key, so neither their
                // order nor a field added by the writer matters here.
                for (const EdiField& field : log.header.fields)
                    EXPECT_EQ(again.header.value(field.key), field.value) << entry.path() << " " << field.key;
                // The counts must agree before the loop uses the same index in both lists.
                ASSERT_EQ(again.qsos.size(), log.qsos.size()) << entry.path();
                for (std::size_t n = 0; n < log.qsos.size(); ++n) {
                    EdiQso expected = log.qsos[n];
                    // EDI output carries six-digit dates, so a well-read eight-digit one loses its
                    // century: "20261223" is expected back as "261223". A date that was not read
                    // as one is expected unchanged.
                    if (expected.good_time && expected.date.size() == 8) expected.date = expected.date.substr(2);
                    // A control byte is written as a blank.
                    for (char& c : expected.call)
                        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
                    EXPECT_EQ(record_text(again.qsos[n]), record_text(expected)) << entry.path() << " " << n;
                }
                // The announced count is the records written.
                EXPECT_EQ(again.announced, static_cast<long>(log.qsos.size()));
            }
        }
    }
}

TEST(LogWriters, FieldEndsAndLineEndsInAValueCannotMakeAnotherRecordOrField) {
    EdiLog log = small_log();
    // Holds both the field separator and a line end, followed by what would pass for the start of
    // another record.
    log.qsos[0].call = "G4;ABC\r\n261223;1902;FAKE;1";
    log.header.fields.push_back({7, "PAdr1", "Main St\n[QSORecords;99]"});
    const std::vector<EdiLog> edi = read_edi(edi_text(log));
    ASSERT_EQ(edi.size(), 1u);
    ASSERT_EQ(edi[0].qsos.size(), 2u);
    // In a record each ";" becomes a comma, and CR and LF become one blank each, hence the two
    // blanks.
    EXPECT_EQ(edi[0].qsos[0].call, "G4,ABC  261223,1902,FAKE,1");
    // A header value keeps its ";", since only the line feed could have started a new line there.
    EXPECT_EQ(edi[0].header.value("PAdr1"), "Main St [QSORecords;99]");
    // The message is evaluated only when the check fails, so problems[0] is not read from an empty
    // list.
    EXPECT_TRUE(edi[0].problems.empty()) << edi[0].problems[0].text;
    // A date not read as one is written as it was, but never as a section
    // or a header line.
    for (const char* date : {"[REG1TEST;1]", "PCall=X"}) {
        EdiLog odd = small_log();
        odd.qsos[0].date = date;
        // With good_time unset the writer has to pass the date text on, which puts these strings
        // at the start of a line. Both contacts must still be counted.
        odd.qsos[0].good_time = false;
        const std::vector<EdiLog> back = read_edi(edi_text(odd));
        ASSERT_EQ(back.size(), 1u) << date;
        EXPECT_EQ(back[0].qsos.size(), 2u) << date;
    }

    const std::string cabrillo = cabrillo_text({log});
    // Cabrillo separates its columns by blanks, so here the control bytes turn into underscores
    // and the call stays one column.
    EXPECT_NE(cabrillo.find(" G4;ABC__261223;1902;FAKE;1 "), std::string::npos) << cabrillo;
    // An ADIF field says its length: only a control byte is replaced.
    const std::string adif = adif_text({log});
    // The length counts the text after replacement: 6 for "G4;ABC", 2 blanks, and 18 for the rest
    // make 26.
    EXPECT_NE(adif.find("<CALL:26>G4;ABC  261223;1902;FAKE;1 "), std::string::npos) << adif;
}

TEST(LogWriters, AdifAndCabrilloOfASmallLog) {
    const EdiLog log = small_log();
    // The second record has no SRX or GRIDSQUARE because those values are empty, and only the dupe
    // carries APP_QRBTALLY_DUPE. A claimed score of "0" is still written.
    EXPECT_EQ(adif_text({log}),
              "ADIF log written by qrbtally\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:8>qrbtally <EOH>\r\n"
              "<QSO_DATE:8>20261223 <TIME_ON:4>1902 <CALL:5>G4ABC <BAND:4>23cm <MODE:2>CW <RST_SENT:3>599 "
              "<STX:3>001 <RST_RCVD:3>579 <SRX:3>017 <GRIDSQUARE:6>JO01AA <STATION_CALLSIGN:5>G4XYZ "
              "<MY_GRIDSQUARE:6>IO91WM <CONTEST_ID:9>Club Test <APP_QRBTALLY_PSECT:10>SINGLE LOW "
              "<APP_QRBTALLY_POINTS:2>57 <EOR>\r\n"
              "<QSO_DATE:8>20261223 <TIME_ON:4>1915 <CALL:8>DL1ABC/P <BAND:4>23cm <MODE:2>FM <RST_SENT:3>599 "
              "<STX:3>002 <RST_RCVD:3>579 <STATION_CALLSIGN:5>G4XYZ <MY_GRIDSQUARE:6>IO91WM "
              "<CONTEST_ID:9>Club Test <APP_QRBTALLY_PSECT:10>SINGLE LOW <APP_QRBTALLY_POINTS:1>0 "
              "<APP_QRBTALLY_DUPE:1>D <EOR>\r\n");
    EXPECT_EQ(cabrillo_text({log}),
              "START-OF-LOG: 3.0\r\nCREATED-BY: qrbtally\r\nCONTEST: Club Test\r\nCALLSIGN: G4XYZ\r\n"
              "GRID-LOCATOR: IO91WM\r\nCATEGORY-BAND: 1.2G\r\nX-QRBTALLY-SECTION: SINGLE LOW\r\n"
              "CLAIMED-SCORE: 120\r\n"
              "QSO: 1.2G CW 2026-12-23 1902 G4XYZ 599 001 IO91WM G4ABC 579 017 JO01AA\r\n"
              "QSO: 1.2G FM 2026-12-23 1915 G4XYZ 599 002 IO91WM DL1ABC/P 579 - -\r\n"
              "END-OF-LOG:\r\n");
    // With the locator exchange, reports and serials are left out on both sides.
    EXPECT_NE(cabrillo_text({log}, CabrilloExchange::locator)
                  .find("QSO: 1.2G CW 2026-12-23 1902 G4XYZ IO91WM G4ABC JO01AA\r\n"),
              std::string::npos);
    // Two bands: one header for the station, the scores added.
    EdiLog other = log;
    // Index 3 is PBand and index 5 is CToSc, so the second log is on 432 and claims 30; 120 + 30
    // gives the 150 below.
    other.header.fields[3].value = "432";
    other.header.fields[5].value = "30";
    const std::string both = cabrillo_text({log, other});
    EXPECT_NE(both.find("CATEGORY-BAND: ALL\r\n"), std::string::npos) << both;
    EXPECT_NE(both.find("CLAIMED-SCORE: 150\r\n"), std::string::npos) << both;
    EXPECT_NE(both.find("QSO: 432 CW 2026-12-23 1902 "), std::string::npos) << both;
}

TEST(LogWriters, BandsAndModesBothWays) {
    for (const int band : {50, 70, 144, 432, 1296, 2320, 3400, 5760, 10368, 24048, 47088, 76032, 122250, 134000,
                           241000}) {
        // Going out and back must return the same number, so two bands sharing one name would fail
        // here.
        EXPECT_EQ(cabrillo_band_mhz(cabrillo_band(band)), band);
        EXPECT_EQ(adif_band_mhz(adif_band(band)), band);
    }
    // An unknown band gives an empty name, and in the other direction an unknown name gives 0.
    EXPECT_EQ(cabrillo_band(7), "");
    EXPECT_EQ(adif_band(7), "");
    // Cabrillo's kHz: 144.300 MHz, 432.2 MHz, 1296.2 MHz; 14 MHz is no band here.
    EXPECT_EQ(cabrillo_band_mhz("144300"), 144);
    EXPECT_EQ(cabrillo_band_mhz("432200"), 432);
    EXPECT_EQ(cabrillo_band_mhz("1296200"), 1296);
    EXPECT_EQ(cabrillo_band_mhz("14025"), 0);
    EXPECT_EQ(cabrillo_band_mhz("222"), 0);
    // Band names are matched without regard to case.
    EXPECT_EQ(cabrillo_band_mhz("1.2g"), 1296);
    EXPECT_EQ(adif_band_mhz("70CM"), 432);
    for (const char* code : {"1", "2", "6", "7"}) {
        EXPECT_EQ(edi_mode_code(adif_mode(code)), code);
        EXPECT_EQ(edi_mode_code(cabrillo_mode(code)), code);
    }
    EXPECT_EQ(edi_mode_code("usb"), "1");
    EXPECT_EQ(edi_mode_code("FT8"), "");
    EXPECT_EQ(full_date("261223"), "20261223");
    EXPECT_EQ(full_date("20261223"), "20261223");
    // Only a six-digit date gains the "20" in front; text of another shape comes back untouched.
    EXPECT_EQ(full_date("26-12"), "26-12");
}

}  // namespace qrb::edi
