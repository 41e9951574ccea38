// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check.h"
#include "tests/support/commandrun.h"
#include "tests/support/tempfolder.h"

namespace qrb::cli {

namespace {

// Runs the convert command in-process and judges it by the files it writes, by its status and
// errors, and by what the check command makes of the result. The round-trip test checks the logs,
// converts them, checks the converted folder and compares the two lists of rows. For that, rows()
// blanks whatever a conversion may rightly change, such as file names and line numbers, and sorts
// the rest. The other tests pin down file names, the refusal to overwrite, and the messages for
// input or options that cannot be used. Each test writes into temporary folders of its own.
test::CommandRun convert(std::vector<std::string> words, const std::string& input = "") {
    return test::run_command(convert_command, std::move(words), input);
}

// "line 12" as "line #".
std::string without_line_numbers(const std::string& note) {
    std::string out;
    for (std::size_t at = 0; at < note.size();) {
        // The bound is tested before the character after "line " is read, and the cast is there
        // because isdigit is undefined for negative char values. "line x" has no digit and is
        // copied unchanged.
        if (note.compare(at, 5, "line ") == 0 && at + 5 < note.size() && std::isdigit(static_cast<unsigned char>(note[at + 5]))) {
            out += "line #";
            at += 5;
            while (at < note.size() && std::isdigit(static_cast<unsigned char>(note[at]))) ++at;
        } else {
            out += note[at++];
        }
    }
    return out;
}

// The QSO rows of a check of `paths`, file and line aside (the notes'
// "line N" too), the claimed column kept or not, sorted.
std::vector<std::string> rows(const std::vector<std::string>& paths, bool claimed) {
    const test::CommandRun run = test::run_command(check_command, paths);
    std::istringstream in(run.out);
    std::string line;
    std::getline(in, line);  // the header row
    std::vector<std::string> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', at);
            // On the last field tab is npos, so the length tab - at is huge and substr cuts it at
            // the end of the line. The field is thus stored before the loop breaks, even when it
            // is empty.
            fields.push_back(line.substr(at, tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        // EXPECT, since gtest's ASSERT macros need a function returning void. The continue then
        // keeps a short row away from the fixed indexes below.
        EXPECT_EQ(fields.size(), 12u) << line;
        if (fields.size() != 12) continue;
        // Columns count from 0: 2 is file, 3 line, 10 claimed and 11 note. Blanking them instead
        // of erasing them leaves the later indexes valid.
        fields[2] = fields[3] = "";
        if (!claimed) fields[10] = "";
        fields[11] = without_line_numbers(fields[11]);
        std::string row;
        for (const std::string& f : fields) row += f + "\t";
        rows.push_back(row);
    }
    // Converted files have other names and may be read in another order, so position means nothing
    // here. Equal rows stay in the list, so a lost or doubled QSO still shows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> files_of(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The original rows are taken without the claimed column, because the writers work the claims out
// afresh. Claims are instead compared between the EDI and the ADIF output.
TEST(ConvertCommand, EveryTestLogConvertedAndReadBackChecksTheSame) {
    // The contest as one run, and each log of the EDI test set on its own.
    std::vector<std::vector<std::string>> sets = {{}};
    // The braces above hold one empty set, which this loop fills with the whole contest. Those
    // logs must be checked together, as a row's status depends on the other stations' logs.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QRB_TEST_DATA) + "/check"))
        sets[0].push_back(entry.path().string());
    // Not the log whose call holds an escape byte: the writers write a
    // control byte as a blank, by design (see the writers' tests).
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QRB_TEST_DATA) + "/edi"))
        if (entry.path().filename() != "escape.edi") sets.push_back({entry.path().string()});
    for (const std::vector<std::string>& logs : sets) {
        const std::vector<std::string> original = rows(logs, false);
        std::vector<std::string> edi_rows;
        // edi has to come before adif: its pass fills edi_rows, which the adif pass compares with.
        for (const char* format : {"edi", "adif", "cabrillo"}) {
            // A new folder for each format, since rows() checks the whole folder and would
            // otherwise also count the files of the format before.
            const test::TempFolder folder("qrbconvert");
            std::vector<std::string> words = {"--to", format, "--output", folder.path().string()};
            words.insert(words.end(), logs.begin(), logs.end());
            const test::CommandRun run = convert(words);
            // Status 1 is let through; 2, the status of the refusals tested below, is not.
            EXPECT_LE(run.status, 1) << logs[0] << " " << format << "\n" << run.err;
            const std::vector<std::string> back = rows({folder.path().string()}, false);
            EXPECT_EQ(back, original) << logs[0] << " as " << format;
            // The claims written are the contest's rule's, the same in EDI and ADIF.
            if (std::string(format) == "edi") edi_rows = rows({folder.path().string()}, true);
            if (std::string(format) == "adif") {
                EXPECT_EQ(rows({folder.path().string()}, true), edi_rows) << logs[0];
            }
        }
    }
}

TEST(ConvertCommand, FilesAreNamedByStationAndBandAndNeverReplaced) {
    const test::TempFolder folder("qrbconvert");
    const std::string dir = folder.path().string();
    const std::string twobands = std::string(QRB_TEST_DATA) + "/edi/twobands.edi";
    EXPECT_EQ(convert({"--to", "edi", "--output", dir, twobands}).status, 0);
    EXPECT_EQ(files_of(folder.path()), (std::vector<std::string>{"G4XYZ-144.edi", "G4XYZ-432.edi"}));
    // Claims of the rule: 57 + 433 points, the ODX 432 km.
    const std::string bytes = test::file_bytes(folder.path() / "G4XYZ-144.edi");
    EXPECT_NE(bytes.find("CQSOs=2;1\r\nCQSOP=490\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("CToSc=490\r\nCODXC=DL1ABC;JO31AA;432\r\n"), std::string::npos) << bytes;

    // Again: the files there are named and kept; the next ones get their own names.
    const test::CommandRun again = convert({"--to", "edi", "--output", dir, twobands});
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("G4XYZ-144.edi: is there already; not replaced"), std::string::npos) << again.err;
    // The log given twice claims each name twice within one run. The first copy meets the files
    // already there and is refused, while the second gets the "-2" names and is written, so the
    // status is 1 and not 2. The suffix counts names within the run: the single log above was
    // refused, not moved on to "-2".
    EXPECT_EQ(convert({"--to", "edi", "--output", dir, twobands, twobands}).status, 1);
    // "G4XYZ-144-2.edi" sorts first because '-' comes before '.' in ASCII.
    EXPECT_EQ(files_of(folder.path()), (std::vector<std::string>{"G4XYZ-144-2.edi", "G4XYZ-144.edi", "G4XYZ-432-2.edi",
                                                                 "G4XYZ-432.edi"}));
    // A call is never a path.
    const test::CommandRun call = convert(
        {"--to", "adif", "--output", dir, "-"},
        "[REG1TEST;1]\nPCall=../../x/P\nPWWLo=IO91WM\nPBand=144\n[QSORecords;1]\n261223;1902;G4ABC;1;59;001;59;017;;JO01AA;;;;;\n");
    // The six characters of "../../" become six underscores, x is put in upper case and the last
    // slash becomes one more underscore, which gives "______X_P". The ADIF name carries no band,
    // unlike the EDI ones.
    EXPECT_EQ(call.status, 0) << call.err;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "______X_P.adi"));
}

TEST(ConvertCommand, WhatCannotBeConvertedIsSaid) {
    const test::TempFolder folder("qrbconvert");
    const std::string dir = folder.path().string();
    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::string input;
        int status;
        // An empty string asks for no error output at all; other text need only occur somewhere in
        // it.
        const char* said;
    };
    // One QSO that does not name the station whose log it is, so the outcome rests on the options
    // given with it.
    const std::string adif = "<CALL:5>G4ABC <QSO_DATE:8>20261223 <TIME_ON:4>1902 <BAND:2>2m <GRIDSQUARE:6>JO01AA <EOR>\n";
    // The length 9 is given because the literal holds a NUL: eight characters and the NUL itself.
    // Without it the string would end at the '>'.
    const std::vector<Case> cases = {
        {"no format", {"-"}, "", 2, "give the format to write"},
        {"an unknown format", {"--to", "csv", "-"}, "", 2, "--to takes edi, adif or cabrillo, not 'csv'"},
        {"no log", {"--to", "edi", "--output", dir, "-"}, "hello\n", 2,
         "<stdin>: holds no log of a known format (EDI, ADIF or Cabrillo)\nqrbtally convert: nothing written\n"},
        {"a binary file", {"--to", "edi", "--output", dir, "-"}, std::string("<CALL:1>\0", 9), 2, "not a text file"},
        {"no station call", {"--to", "edi", "--output", dir, "-"}, adif, 2,
         "<stdin>:1: no STATION_CALLSIGN or OPERATOR and no --call: whose log this is cannot be told\n"},
        {"the call from the options", {"--to", "cabrillo", "--output", dir, "--call", "g4xyz", "--locator", "io91wm",
                                       "--section", "SO", "-"}, adif, 0, ""},
        {"a bad locator option", {"--to", "edi", "--locator", "IO91", "-"}, adif, 2,
         "--locator takes a six-character locator, not 'IO91'"},
        {"a bad band option", {"--to", "edi", "--band", "7", "-"}, adif, 2, "--band takes a band in MHz"},
        {"no output directory", {"--to", "edi", "--output", dir + "/none", "--call", "G4XYZ", "-"}, adif, 2,
         "/none/G4XYZ-144.edi: cannot be written"},
    };
    for (const Case& c : cases) {
        const test::CommandRun run = convert(c.words, c.input);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        if (*c.said == 0)
            EXPECT_EQ(run.err, "") << c.what;
        else
            EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
    }
    // Written by the case that takes the call from the options, the one expected to succeed, so
    // this has to follow the loop. The call and locator were given in lower case and come out in
    // upper case.
    const std::string cabrillo = test::file_bytes(folder.path() / "G4XYZ.cbr");
    EXPECT_NE(cabrillo.find("CALLSIGN: G4XYZ\r\nGRID-LOCATOR: IO91WM\r\n"), std::string::npos) << cabrillo;
    // The single QSO gives both dates of the range. Its record holds no points, so the 57 is
    // worked out from --locator and the QSO's own locator, IO91WM to JO01AA.
    EXPECT_NE(cabrillo.find("X-QRBTALLY-SECTION: SO\r\nX-QRBTALLY-TDATE: 20261223;20261223\r\nCLAIMED-SCORE: 57\r\n"), std::string::npos) << cabrillo;
}

}  // namespace qrb::cli
