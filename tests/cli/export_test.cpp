// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/check.h"
#include "cli/score.h"
#include "store/companion.h"
#include "store/datafile.h"
#include "tests/support/commandrun.h"
#include "tests/support/flowrig.h"
#include "tests/support/tempfolder.h"

namespace qrb::cli {

namespace {

namespace fs = std::filesystem;

// A contest typed on the screen and saved: a duplicate, a NIL contact,
// contacts far and near; its data file and companion file in a folder.
struct Saved {
    // The scoring rule goes in after setup and before the keys are played, so the contest's own
    // total, which the tests compare with, is made under that rule.
    explicit Saved(int16_t scoring = 0) : folder("qrbexport") {
        rig.setup(144, "N");
        rig.contest.scoring = scoring;
        // A fixed clock gives each contact the same date and time, so the tests can expect 270103
        // and 0801 as literal text.
        rig.program.clock = [] { return int64_t{1798963260}; };  // 2027-01-03 08:01 UTC
        // The y after a contact leads to the next one, and the n after the fifth ends the typing
        // before the save. G4ABC comes twice, with different locators, and nil stands where
        // F6KLM's locator would be.
        rig.run(record::Step::homeloc,
                "IO91WB<CR>G4ABC<CR>IO92AB<CR>yDL1XYZ<CR>JO40AA<CR>yG4ABC<CR>JO01AA<CR>yF6KLM<CR>nil<CR>y"
                "OK1AB<CR>JN79AA<CR>n1log.dat<CR><IDLE>");
        // The name was typed in lower case but the rig's disk holds it in capitals, so the two
        // spellings differ on purpose.
        data = (folder.path() / "log.dat").string();
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before a command opens the file. If the save did not happen, at() throws here instead of
        // leaving an empty file.
        std::ofstream(data, std::ios::binary) << rig.disk.files.at("LOG.DAT");
        // The companion is found by adding ".QSO" to the data file's whole name, so log.dat goes
        // with log.dat.QSO.
        std::ofstream(data + ".QSO", std::ios::binary) << rig.disk.files.at("LOG.DAT.QSO");
    }
    // Puts the data file and the format first and the test's own words after them. Cases that must
    // leave out either one call run_command directly.
    test::CommandRun exported(const std::string& format, std::vector<std::string> more = {}) {
        std::vector<std::string> words = {data, "--to", format};
        words.insert(words.end(), more.begin(), more.end());
        return test::run_command(export_command, words);
    }
    // The file of a command's output, for the commands that read files.
    std::string written(const std::string& name, const std::string& bytes) const {
        // Files go beside the data file, and a name used before is overwritten, so a test that
        // needs two files must give two names.
        std::string path = (folder.path() / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Kept after the save because its contest still holds the score and the contacts that the
    // exported logs are compared with.
    test::FlowRig rig;
    test::TempFolder folder;
    std::string data;
};

// Returns the number as text, up to the next space. The label is 14 characters long, so with the
// label at 0 and a space at 17 the length is 17 - 0 - 14 = 3. Without a label the result is empty,
// which matches no total, so the comparison fails and shows the output.
std::string total_of(const std::string& printed) {
    const size_t at = printed.find("Total Score = ");
    return at == std::string::npos ? "" : printed.substr(at + 14, printed.find(' ', at + 14) - at - 14);
}

TEST(Export, AnEdiLogThatScoreAndCheckReadWithTheScreensTotal) {
    // Each rule needs its own contest, because the total is fixed while the contacts are typed.
    // Rule 0 is scored again below with "rsgb", rule 1 with "km".
    for (const int16_t rule : {int16_t{0}, int16_t{1}}) {
        Saved s(rule);
        // Stops here if the key script no longer enters every contact; the duplicate and the NIL
        // one count too.
        ASSERT_EQ(s.rig.contest.qsocount, 5);
        // The call is given in lower case, and the log must hold it as G4XYZ.
        const test::CommandRun run = s.exported("edi", {"--call", "g4xyz", "--section", "SO", "--contest",
                                                        "Test Contest", "--dates", "20270103;20270103"});
        ASSERT_EQ(run.status, 0) << run.err;
        // The note about empty fields goes to the error stream while the status stays 0, so it
        // must not be taken for a failure.
        EXPECT_NE(run.err.find("the reports and the serial received are left empty"), std::string::npos);
        const std::string& edi = run.out;
        // The leading line end ties a match to the start of a line. Five contacts are recorded but
        // CQSOs counts 3: the duplicate and the NIL contact are left out. F6KLM keeps its serial
        // 004, with an empty locator and 0 points.
        for (const char* line : {"[REG1TEST;1]\r\n", "\r\nTName=Test Contest\r\n", "\r\nTDate=20270103;20270103\r\n",
                                 "\r\nPCall=G4XYZ\r\n", "\r\nPWWLo=IO91WB\r\n", "\r\nPSect=SO\r\n",
                                 "\r\nPBand=144 MHz\r\n", "\r\nCQSOs=3;1\r\n", "\r\n[QSORecords;5]\r\n",
                                 "\r\n270103;0801;G4ABC;;;001;;;;IO92AB;", "\r\n270103;0801;F6KLM;;;004;;;;;0;",
                                 "\r\n[END;G4XYZ]\r\n"})
            EXPECT_NE(edi.find(line), std::string::npos) << line << edi;
        // The cast gives the text of a whole number; std::to_string on a floating value would add
        // six decimals and never match.
        const std::string total = std::to_string(static_cast<long>(s.rig.contest.scoresum));
        EXPECT_NE(edi.find("\r\nCToSc=" + total + "\r\n"), std::string::npos) << edi;

        // The exported bytes go back through the two reading commands, so a log that looks right
        // but cannot be read again fails here.
        const std::string file = s.written("log.edi", edi);
        const test::CommandRun scored = test::run_command(
            score_command, {"--rule", rule == 0 ? "rsgb" : "km", file});
        EXPECT_EQ(total_of(scored.out), total) << scored.out << scored.err;
        // Status 0 and 1 both pass, as what check thinks of the contacts is not fixed here; the
        // columns below show that it read them.
        const test::CommandRun checked = test::run_command(check_command, {file});
        EXPECT_LE(checked.status, 1) << checked.err;
        EXPECT_NE(checked.out.find("G4XYZ\t144\t"), std::string::npos) << checked.out;
        EXPECT_NE(checked.out.find("\tOK1AB\tJN79AA\t"), std::string::npos) << checked.out;
    }
}

TEST(Export, AdifAndCabrilloCarryTheSameContacts) {
    Saved s;
    const test::CommandRun adif = s.exported("adif", {"--call", "G4XYZ"});
    ASSERT_EQ(adif.status, 0) << adif.err;
    // The number after each colon is the length of the value, so it must change with the value:
    // IO92AB is 6, G4ABC is 5.
    EXPECT_NE(adif.out.find("<QSO_DATE:8>20270103 <TIME_ON:4>0801 <CALL:5>G4ABC <BAND:2>2m <STX:3>001 "
                            "<GRIDSQUARE:6>IO92AB <STATION_CALLSIGN:5>G4XYZ <MY_GRIDSQUARE:6>IO91WB"),
              std::string::npos)
        << adif.out;
    // One end mark for each contact, so five shows that the duplicate and the NIL contact are
    // exported too.
    size_t records = 0;
    for (size_t at = adif.out.find("<EOR>"); at != std::string::npos; at = adif.out.find("<EOR>", at + 1)) ++records;
    EXPECT_EQ(records, 5u);

    const test::CommandRun cabrillo = s.exported("cabrillo", {"--call", "G4XYZ"});
    ASSERT_EQ(cabrillo.status, 0) << cabrillo.err;
    const std::string total = std::to_string(static_cast<long>(s.rig.contest.scoresum));
    EXPECT_NE(cabrillo.out.find("CLAIMED-SCORE: " + total + "\r\n"), std::string::npos)
        << cabrillo.out;
    // A dash holds the place of a value that is not known, here both reports and the serial
    // received, so the columns after it do not shift.
    EXPECT_NE(cabrillo.out.find("QSO: 144 PH 2027-01-03 0801 G4XYZ - 005 IO91WB OK1AB - - JN79AA\r\n"),
              std::string::npos)
        << cabrillo.out;
    // Both read back as the EDI log does: score gives the screen's total,
    // check its contacts.
    for (const test::CommandRun* run : {&adif, &cabrillo}) {
        // The two formats get different names, so the second log does not overwrite the first.
        const std::string file = s.written(run == &adif ? "log.adi" : "log.log", run->out);
        const test::CommandRun scored = test::run_command(score_command, {"--rule", "rsgb", file});
        EXPECT_EQ(total_of(scored.out), total) << file << scored.out << scored.err;
        const test::CommandRun checked = test::run_command(check_command, {file});
        EXPECT_LE(checked.status, 1) << checked.err;
        EXPECT_NE(checked.out.find("G4XYZ\t144\t"), std::string::npos) << checked.out;
        EXPECT_NE(checked.out.find("\tOK1AB\tJN79AA\t"), std::string::npos) << checked.out;
    }
    // -o writes the same bytes into a file, and nothing on standard output.
    const std::string path = (s.folder.path() / "out.log").string();
    const test::CommandRun to_file = s.exported("cabrillo", {"--call", "G4XYZ", "-o", path});
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.out, "");
    // Compared with the earlier run on the same data file, so the option may change where the
    // bytes go but not one of them.
    EXPECT_EQ(test::file_bytes(path), cabrillo.out);
}

TEST(Export, TheStationFileGivesWhatTheScreenNeverAsks) {
    Saved s;
    const std::string station = s.written("station.txt",
                                          "# my station\nPCall=G4XYZ\nPSect=MO\nRHBBS=g4xyz@example.org\n"
                                          "PWWLo=AA00AA\nCToSc=99999\nPClub=\x1b[2J\n");
    const test::CommandRun run = s.exported("edi", {"--station", station, "--section", "SO"});
    EXPECT_EQ(run.status, 2) << "its bad lines are said and nothing is written";
    EXPECT_NE(run.err.find(station + ":5: not a header line of the station's own: PWWLo=AA00AA"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(station + ":7: not a header line of the station's own: PClub=\\x1B[2J"), std::string::npos)
        << run.err;
    // One bad line is enough to stop the whole export, even though the call in the same file is
    // good.
    EXPECT_EQ(run.out, "");

    const std::string good = s.written("good.txt", "PCall=G4XYZ\nPSect=MO\nRHBBS=g4xyz@example.org\n");
    // No --call is given: the PCall line of the station file meets that need.
    const test::CommandRun ok = s.exported("edi", {"--station", good, "--section", "SO"});
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("\r\nPCall=G4XYZ\r\n"), std::string::npos);
    EXPECT_NE(ok.out.find("\r\nPSect=SO\r\n"), std::string::npos) << "the option stands over the file";
    EXPECT_NE(ok.out.find("\r\nRHBBS=g4xyz@example.org\r\n"), std::string::npos);
}

TEST(Export, IsRefusedWithTheReasonWhenItCannotBeDone) {
    Saved s;
    const struct {
        const char* what;
        std::vector<std::string> words;
        std::string said;
    } cases[] = {
        {"no call", {s.data, "--to", "edi"}, "--call is needed"},
        {"no format", {s.data, "--call", "G4XYZ"}, "--to needs edi, adif or cabrillo"},
        {"another format", {s.data, "--to", "csv", "--call", "G4XYZ"}, "--to needs edi, adif or cabrillo"},
        {"no data file", {"--to", "edi", "--call", "G4XYZ"}, "give one data file"},
        {"a missing data file", {s.data + "x", "--to", "edi", "--call", "G4XYZ"}, "cannot be read as a data file"},
    };
    for (const auto& c : cases) {
        // Run without exported(), which would always add the data file and --to, the very words
        // some cases leave out.
        const test::CommandRun run = test::run_command(export_command, c.words);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.what;
    }
    // A contest whose details are not known: no companion file, one of
    // another contest, one with contacts of unknown details.
    record::Contest unknown = s.rig.contest;
    // Changed in a copy, so the rig's contest stays as typed. A single contact without details is
    // enough for the refusal.
    unknown.details[3].known = 0;
    const struct {
        const char* what;
        std::optional<std::string> companion;
        std::string why;
    } details[] = {
        {"none", std::nullopt, "(there is none)"},
        {"another contest's", std::string("qrbtally contacts 1\nband 432\n"), "(of another contest)"},
        {"a contact unknown", store::companion_bytes(unknown, 5), "(it holds some contacts without their details)"},
    };
    for (const auto& d : details) {
        // The constructor left a good companion, which has to go first or the case with none would
        // find it and succeed.
        fs::remove(s.data + ".QSO");
        if (d.companion) std::ofstream(s.data + ".QSO", std::ios::binary) << *d.companion;
        const test::CommandRun run = s.exported("edi", {"--call", "G4XYZ"});
        EXPECT_EQ(run.status, 2) << d.what;
        // The message names the companion file, not the data file, and the part in brackets tells
        // the three causes apart.
        EXPECT_NE(run.err.find(s.data + ".QSO: the details of the contacts are not known " + d.why), std::string::npos)
            << d.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << d.what;
        if (d.companion) {
            EXPECT_TRUE(fs::exists(s.data + ".QSO")) << "an export sets nothing aside";
        }
    }
}

}  // namespace

}  // namespace qrb::cli
