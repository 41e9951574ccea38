// SPDX-License-Identifier: GPL-3.0-or-later
// The data file: the writer's bytes, and the reader taking them (and files
// not written here) back into the contest record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/numbers.h"
#include "platform/faults.h"
#include "record/contest.h"
#include "store/datafile.h"
#include "tests/platform/faultof.h"
#include "tests/support/memorydevices.h"

namespace qrb::store {

namespace {

// The contest of the worked example: IO91WB, 144 MHz, two contacts.
record::Contest example() {
    record::Contest c;
    c.homelat = 51.0625f;
    c.homelong = -0.125f;
    c.qsocount = 2;
    c.calltable.set(1, "G4ABC");
    c.calltable.set(2, "PA3XYZ/P");
    c.band = 144;
    c.scoring = 0;
    c.homeloc = "IO91WB";
    c.maxdx = 212;
    c.scoresum = 310;
    c.pagetotals = "Y";
    c.pageqsos = 2;
    c.perpage = 25;
    c.pagesum = 120;
    return c;
}

std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF and nothing follows";
    return lines;
}

int load_fault(std::string_view bytes, record::Contest& contest) {
    return platform::fault_of([&] { read_datafile(bytes, contest); });
}

void expect_same_file(const record::Contest& got, const record::Contest& want) {
    EXPECT_EQ(got.homelat, want.homelat);
    EXPECT_EQ(got.homelong, want.homelong);
    ASSERT_EQ(got.qsocount, want.qsocount);
    for (int i = 1; i <= want.qsocount; ++i) ASSERT_EQ(got.calltable[i], want.calltable[i]) << i;
    EXPECT_EQ(got.band, want.band);
    EXPECT_EQ(got.scoring, want.scoring);
    EXPECT_EQ(got.homeloc, want.homeloc);
    EXPECT_EQ(got.maxdx, want.maxdx);
    EXPECT_EQ(got.scoresum, want.scoresum);
    EXPECT_EQ(got.pagetotals, want.pagetotals);
    EXPECT_EQ(got.pageqsos, want.pageqsos);
    EXPECT_EQ(got.perpage, want.perpage);
    EXPECT_EQ(got.pagesum, want.pagesum);
}

TEST(DataFileWriter, WritesTheWorkedExampleByteForByte) {
    EXPECT_EQ(datafile_bytes(example()),
              " 51.0625 \r\n-.125 \r\n 2 \r\nG4ABC\r\nPA3XYZ/P\r\n 144 \r\n 0 \r\nIO91WB\r\n 212 \r\n"
              " 310 \r\nY\r\n 2 \r\n 25 \r\n 120 \r\n");
}

TEST(DataFileWriter, IntegerAndTextLinesHoldTheirFields) {
    // Holds with any free format of floats: only lines 3 on are looked at.
    record::Contest c = example();
    c.qsocount = 0;
    c.calltable.set(1, "NOT WRITTEN");
    c.pagetotals = "n";
    c.maxdx = -1;
    const auto lines = lines_of(datafile_bytes(c));
    ASSERT_EQ(lines.size(), 12u);  // no callsign lines: band follows the count
    const std::vector<std::string> expected = {" 0 ", " 144 ", " 0 ", "IO91WB", "-1 "};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[2 + i], expected[i]) << "line " << 3 + i;
    EXPECT_EQ(lines[8], "n");
    EXPECT_EQ(lines[9], " 2 ");
    EXPECT_EQ(lines[10], " 25 ");
}

TEST(DataFileWriter, FloatLinesInFreeFormat) {
    const struct {
        float homelat, homelong, scoresum;
        const char *lat_line, *long_line, *total_line;
    } cases[] = {
        {51.020832f, 0.041666668f, 12345678.0f, " 51.02083 ", " 4.166667E-02 ", " 1.234568E+07 "},
        {89.979164f, -1.9583334f, 0.0f, " 89.97916 ", "-1.958333 ", " 0 "},
        {-0.0f, 0.375f, 10000000.0f, " 0 ", " .375 ", " 1E+07 "},
    };
    for (const auto& k : cases) {
        record::Contest c = example();
        c.homelat = k.homelat;
        c.homelong = k.homelong;
        c.scoresum = k.scoresum;
        const auto lines = lines_of(datafile_bytes(c));
        ASSERT_EQ(lines.size(), 14u);
        EXPECT_EQ(lines[0], k.lat_line);
        EXPECT_EQ(lines[1], k.long_line);
        EXPECT_EQ(lines[9], k.total_line);
    }
}

TEST(DataFileRoundTrip, EveryCallsignComesBackUnchanged) {
    // 1999 contacts (the most), with callsigns that a text field would not
    // keep: commas, quotes, leading and trailing blanks, an empty one.
    record::Contest saved = example();
    saved.qsocount = 1999;
    const std::vector<std::string> odd = {"G4ABC, \"X\"", "  LEADING", "TRAILING  ", "", "\"", ",", "\t9A1A"};
    for (int i = 1; i <= 1999; ++i)
        saved.calltable.set(i, i <= static_cast<int>(odd.size()) ? odd[i - 1] : "DL" + std::to_string(i));
    saved.pagetotals = "n";
    saved.perpage = 0;
    saved.scoresum = 54321;
    saved.pagesum = 0;
    const std::string bytes = datafile_bytes(saved);
    EXPECT_EQ(lines_of(bytes).size(), 12u + 1999u);
    record::Contest loaded;
    read_datafile(bytes, loaded);
    expect_same_file(loaded, saved);
    EXPECT_EQ(loaded.loadtotal, 54321);
    EXPECT_EQ(loaded.loadpage, 0);
}

TEST(DataFileRoundTrip, NoContacts) {
    record::Contest saved = example();
    saved.qsocount = 0;
    record::Contest loaded;
    loaded.calltable.set(1, "KEPT");
    read_datafile(datafile_bytes(saved), loaded);
    expect_same_file(loaded, saved);
    EXPECT_EQ(loaded.calltable[1], "KEPT");  // entries above the count are not touched
}

TEST(DataFileRoundTrip, FloatsComeBackAsTheNearestFloatOfTheirText) {
    record::Contest saved = example();
    saved.homelat = 52.979164f;     // written with seven digits, 52.97916
    saved.homelong = 0.041666668f;  // in exponent form
    saved.scoresum = 12345678.0f;   // 1.234568E+07: a whole number, read as a long
    record::Contest loaded;
    read_datafile(datafile_bytes(saved), loaded);
    EXPECT_EQ(loaded.homelat, 52.97916f);
    EXPECT_EQ(loaded.homelong, 0.04166667f);
    EXPECT_EQ(loaded.loadtotal, 12345680);
    EXPECT_EQ(loaded.scoresum, 12345680.0f);
}

// A file of the format with the totals and count given.
std::string file_with(const std::string& count, const std::string& callsigns, const std::string& total = " 310 ") {
    return " 51.0625 \r\n-.125 \r\n" + count + "\r\n" + callsigns + " 144 \r\n 1 \r\nIO91WB\r\n 212 \r\n" + total +
           "\r\nY\r\n 2 \r\n 25 \r\n 120 \r\n";
}

TEST(DataFileReader, TotalsAreReadAsLongIntegers) {
    for (const auto& [text, expected] : {std::pair{"123.5", 124}, {"124.5", 124}, {" 4.2E+05 ", 420000}}) {
        record::Contest c;
        read_datafile(file_with(" 0 ", "", text), c);
        EXPECT_EQ(c.loadtotal, expected) << text;
        EXPECT_EQ(c.scoresum, static_cast<float>(expected)) << text;
    }
}

TEST(DataFileReader, AFailedLoadKeepsTheValuesReadBeforeTheFault) {
    const std::string whole = file_with(" 2 ", "G4ABC\r\nPA3XYZ\r\n");
    const struct {
        std::string bytes;
        int code;
        bool band_read;
    } cases[] = {
        {whole.substr(0, whole.find(" 144")), 62, false},  // cut short after the callsigns
        {file_with(" 2 ", "G4ABC\r\nPA3XYZ\r\n").replace(whole.find(" 212 "), 5, "40000"), 6, true},
        {file_with(" 2 ", "G4ABC\r\nPA3\x1aXYZ\r\n"), 62, false},  // Ctrl-Z inside a callsign ends the file
    };
    for (const auto& k : cases) {
        record::Contest c;
        c.band = 50;
        c.maxdx = 99;
        EXPECT_EQ(load_fault(k.bytes, c), k.code);
        EXPECT_EQ(c.homelat, 51.0625f);
        EXPECT_EQ(c.homelong, -0.125f);
        EXPECT_EQ(c.qsocount, 2);
        EXPECT_EQ(c.calltable[1], "G4ABC");
        EXPECT_EQ(c.band, k.band_read ? 144 : 50);
        EXPECT_EQ(c.maxdx, 99);  // not reached, or refused
    }
    // Nothing is needed after the last value: not its CR LF, not an end mark.
    record::Contest c;
    read_datafile(whole.substr(0, whole.size() - 2) + "\x1a trailing junk", c);
    EXPECT_EQ(c.pagesum, 120.0f);
}

TEST(DataFileReader, CountsOutsideTheTableAreRefusedBeforeAnythingIsStored) {
    for (const char* count : {" 2000 ", " 2001 ", " 32767 ", "-1 ", "-32768 "}) {
        record::Contest c;
        c.qsocount = 7;
        c.calltable.set(2000, "UNTOUCHED");
        EXPECT_EQ(load_fault(file_with(count, std::string(2001, 'X') + "\r\n"), c), 63) << count;
        EXPECT_EQ(c.qsocount, 7) << count;
        EXPECT_EQ(c.calltable[1], "") << count;
        EXPECT_EQ(c.calltable[2000], "UNTOUCHED") << count;
    }
}

TEST(DataFileReader, LinesEndingInLFAloneAreNotThisFormat) {
    // The LF after a number stays for the next value: a callsign line then
    // begins with it, and a number field holding it is no number.
    record::Contest c;
    read_datafile(
        " 51.0625 \r\n-.125 \r\n 1 \nG4ABC\r\n 144 \r\n 1 \r\nIO91WB\r\n 212 \r\n 3 \r\nY\r\n 2 \r\n 25 \r\n 1 ", c);
    EXPECT_EQ(c.calltable[1], "\nG4ABC");
    EXPECT_EQ(load_fault(" 51.0625 \n-.125 \n 0 \n", c), 13);
}

TEST(DataFileReader, MalformedFilesFailCleanly) {
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        int code;
    } cases[] = {
        {"", 62},
        {std::string(100000, '\0'), 13},
        {std::string(1 << 20, '7'), 6},  // one enormous number, far beyond a float
        {" 1 \r\n 1 \r\n 3 \r\n" + std::string(1 << 20, 'A'), 62},  // one enormous callsign line
        {"\xff\xfe\x00\x01garbage\r\n"s, 13},
        {" 1 \r\n 1 \r\n 1999 \r\n", 62},  // the count promises callsigns that are not there
    };
    for (const auto& k : cases) {
        record::Contest c;
        EXPECT_EQ(load_fault(k.bytes, c), k.code) << k.bytes.substr(0, 20);
        EXPECT_GE(c.qsocount, 0);
        EXPECT_LE(c.qsocount, 1999);
    }
}

TEST(DataFileOnDisk, SavedUnderTheNameInDatafileAndLoadedBack) {
    test::MemoryDisk disk;
    record::Contest saved = example();
    saved.datafile = "A:\\CONTEST.DAT";
    savedata(saved, disk);
    EXPECT_EQ(disk.files.at("A:\\CONTEST.DAT"), datafile_bytes(saved));
    record::Contest loaded;
    loaded.datafile = "A:\\CONTEST.DAT";
    loaddata(loaded, disk);
    expect_same_file(loaded, saved);
    loaded.datafile = "OTHER.DAT";
    EXPECT_EQ(platform::fault_of([&] { loaddata(loaded, disk); }), 53);
}

}  // namespace

}  // namespace qrb::store
