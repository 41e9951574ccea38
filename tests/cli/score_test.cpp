// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "report/scoremap.h"
#include "tests/report/mapdrawing.h"
#include "tests/support/commandrun.h"
#include "tests/support/flowrig.h"
#include "tests/support/tempfolder.h"

namespace qrb::cli {

namespace {

using Scored = test::CommandRun;

// Runs "qrbtally score" in-process with the given words and standard input.
Scored score(std::vector<std::string> words, const std::string& input = "") {
    // Status, output and messages come back apart, so a test can compare each of them exactly.
    return test::run_command(score_command, std::move(words), input);
}

// QRB_TEST_DATA is a string literal set by the build, which is why other tests can join it to
// "/edi" at compile time.
std::string fixture(const std::string& name) { return std::string(QRB_TEST_DATA) + "/edi/" + name; }

// The printed log of the same contacts typed into the program from its
// title screen, printer on, 144 MHz, RSGB scoring, page totals of 25.
std::string typed_in(const std::vector<std::pair<std::string, std::string>>& contacts) {
    test::FlowRig rig;
    std::string keys = "xxy131y1IO91WM<CR>";
    // Each callsign and each locator ends with <CR>, and every contact but the first is preceded
    // by a "y". The pairs must therefore arrive in the order in which the log should print them.
    for (size_t i = 0; i < contacts.size(); ++i)
        keys += (i ? "y" : "") + contacts[i].first + "<CR>" + contacts[i].second + "<CR>";
    keys += "n35y";
    rig.run(record::Step::start, keys);
    // Without this check, a script of keys that falls out of step would show only as a puzzling
    // difference in the printed text. It has to be an EXPECT, because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(rig.quit);
    return rig.printer.output;
}

// These 34 contacts hold a duplicate call (G4ABC), a distant station and one without a place
// (NIL). With pages of 25 they fill one page and start a second. The EDI headers below declare the
// same 34, so a change here must be made there too.
std::vector<std::pair<std::string, std::string>> sample_contacts() {
    std::vector<std::pair<std::string, std::string>> contacts = {
        {"G4ABC", "JO01AA"}, {"DL1XYZ", "KN05AA"}, {"G4ABC", "IO91WN"}, {"F6NIL", "NIL"}};
    const char* locators[] = {"IO81XX", "JO22AA", "IO91QE", "IO91NM", "IO91FH", "IO91FS"};
    // Thirty different calls, M0QQ to M29QQ, share six locators in turn, so none of them is a
    // duplicate although each locator comes back five times.
    for (int n = 0; n < 30; ++n) {
        const std::string number = std::to_string(n);
        contacts.push_back({"M" + number + "QQ", locators[n % 6]});
    }
    return contacts;
}

TEST(ScoreCommand, PrintsTheSameBytesAsTheLogTypedIn) {
    // The comment and the blank line must vanish without a message, since the test expects no
    // error text at all.
    std::string text = "# a plain log\n\n";
    for (const auto& [call, locator] : sample_contacts()) text += call + " " + locator + "\n";
    // The home locator is given in lower case but typed in upper case in the other run, so equal
    // bytes also prove that the command raises its case.
    const Scored s = score({"--home", "io91wm", "--per-page=25"}, text);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.err, "");
    EXPECT_EQ(s.out, typed_in(sample_contacts()));
    EXPECT_NE(s.out.find("\f\r\n"), std::string::npos);  // a full page of 25
}

// Neither --home nor --band is given: the home locator comes from PWWLo and the band from PBand.
// The words have to name the rsgb rule, because an EDI log is otherwise scored by the iaru rule
// and would not match the typed log.
TEST(ScoreCommand, ReadsAnEdiLog) {
    std::string edi = "[REG1TEST;1]\r\nTName=Test\r\nPWWLo=IO91WM\r\nPBand=144 MHz\r\n[Remarks]\r\n[QSORecords;34]\r\n";
    // A record has fifteen fields separated by semicolons. The call is the third, the received
    // locator the tenth, the claimed points the eleventh, and the last holds the duplicate flag.
    // F6NIL carries the word NIL in its locator field, which is accepted with status 0, unlike an
    // empty field.
    for (const auto& [call, locator] : sample_contacts())
        edi += "261223;1200;" + call + ";1;59;001;59;001;;" + locator + ";0;;;;\r\n";
    edi += "[END;]\r\n";
    const Scored s = score({"--rule", "rsgb", "--per-page", "25", "-"}, edi);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, typed_in(sample_contacts()));
}

// An EDI log is a Region 1 log, claimed by the iaru rule: its printed log
// scores by it unless --rule says otherwise, each line's km and points and
// the totals as --check scores them, in the screen's layout; a plain list
// keeps the screen's rule.
TEST(ScoreCommand, AnEdiLogIsPrintedByTheIaruRule) {
    std::string edi = "[REG1TEST;1]\r\nPWWLo=IO91WM\r\nPBand=144 MHz\r\n[QSORecords;34]\r\n";
    std::string list;
    // The EDI log and the plain list are built in one loop, so that they hold the same contacts in
    // the same order and differ only in their format.
    for (const auto& [call, locator] : sample_contacts()) {
        edi += "261223;1200;" + call + ";1;59;001;59;001;;" + locator + ";0;;;;\r\n";
        list += call + " " + locator + "\n";
    }
    edi += "[END;]\r\n";
    const Scored printed = score({"-"}, edi);
    EXPECT_EQ(printed.status, 0) << printed.err;
    // Naming the iaru rule must change nothing, which pins it as the default for an EDI log.
    const Scored by_iaru = score({"--rule", "iaru", "-"}, edi);
    EXPECT_EQ(by_iaru.out, printed.out);
    const Scored checked = score({"--check", "--summary", "-"}, edi);
    // The layout is the screen's: the same lines with other numbers, in the
    // same columns (the totals' numbers are written as wide as they are).
    const Scored screen = score({"--rule", "rsgb", "-"}, edi);
    // Line counts are compared first, because the loop below walks both vectors with one index.
    std::vector<std::string> lines, screen_lines;
    // emplace_back returns the new string for getline to fill. The read that fails at the end
    // leaves one empty string behind, but it does so in both vectors, so their sizes still
    // compare.
    for (std::istringstream in(printed.out); std::getline(in, lines.emplace_back());) {}
    for (std::istringstream in(screen.out); std::getline(in, screen_lines.emplace_back());) {}
    ASSERT_EQ(lines.size(), screen_lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].find("Total") != std::string::npos) continue;
        EXPECT_EQ(lines[n].size(), screen_lines[n].size()) << lines[n];
    }
    // G4ABC at JO01AA: 56 whole km by the rule, 57 points (the screen: 3).
    EXPECT_NE(printed.out.find("   1  G4ABC         JO01AA    51.021      0.042     168        56        57\r\n"),
              std::string::npos)
        << printed.out;
    // The total is the one --check computes.
    const std::size_t total = checked.out.find("points\t\t");
    ASSERT_NE(total, std::string::npos) << checked.out;
    // The text "points" and its two tabs are 8 characters long; the computed total runs from there
    // to the end of the line. There are two tabs because this log claims no points, which leaves
    // the column between them empty.
    const std::string points = checked.out.substr(total + 8, checked.out.find('\n', total) - total - 8);
    EXPECT_NE(printed.out.find("Total Score = " + points + " points"), std::string::npos) << points << printed.out;
    // A plain list keeps the screen's rule.
    EXPECT_EQ(score({"--home", "io91wm", "--per-page=25"}, list).out, typed_in(sample_contacts()));
}

// Each way a line can be refused has its own message with the line's number in the input. The run
// goes on, and status 1 says that something was left out.
TEST(ScoreCommand, RefusedLinesAreReportedAndSkipped) {
    const Scored s =
        score({"--home", "IO91WM"}, "G4ABC JO01AA\nG4BAD IO91W\nG4BAD SO91WM\njust-one-word\nF6XYZ kn05aa\n");
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.err,
              "<stdin>:2: locator 'IO91W' is not six characters (it has 5); skipped\n"
              "<stdin>:3: locator 'SO91WM' has 'S' at position 1 (allowed there: A to R); skipped\n"
              "<stdin>:4: expected CALLSIGN LOCATOR, got 'just-one-word'\n");
    // The output must equal that of a log which never held the refused lines, so they leave no gap
    // and no trace in the numbering. The lower-case locator prints as the upper-case one.
    EXPECT_EQ(s.out, score({"--home", "IO91WM"}, "G4ABC JO01AA\nF6XYZ KN05AA\n").out);
}

// Space, tab, vertical tab and form feed separate words, in any number and also at either end of
// the line. The result must not differ from that of a single space.
TEST(ScoreCommand, ListWordsAreSeparatedByTheBlanksOfTheCLocaleOnly) {
    const std::string plain = score({"--home", "IO91WM"}, "G4ABC JO01AA\n").out;
    for (const char* line : {"G4ABC\tJO01AA", "  G4ABC   JO01AA  ", "\vG4ABC\fJO01AA\t", "G4ABC \t\v\f JO01AA"}) {
        const Scored s = score({"--home", "IO91WM"}, std::string(line) + "\n");
        EXPECT_EQ(s.status, 0) << line;
        EXPECT_EQ(s.out, plain) << line;
    }
    // A byte above 127 is never a blank, so it joins the words around it.
    struct Refused {
        std::string line;
        std::string said;
    };
    // All three lines fail because they do not split into exactly two words: the first is one
    // word, the second three, the third one word and a blank. The message quotes the line with
    // unprintable bytes escaped, so the tab appears as \x09.
    for (const Refused& r : std::vector<Refused>{
             {"G4ABC\xA0JO01AA", "<stdin>:1: expected CALLSIGN LOCATOR, got 'G4ABC\\xA0JO01AA'\n"},
             {"G4ABC JO01AA x", "<stdin>:1: expected CALLSIGN LOCATOR, got 'G4ABC JO01AA x'\n"},
             {"G4ABC\t", "<stdin>:1: expected CALLSIGN LOCATOR, got 'G4ABC\\x09'\n"},
         }) {
        // The good second line gives the run something to score. Without it the status would be 2
        // and a "nothing to score" message would follow.
        const Scored s = score({"--home", "IO91WM"}, r.line + "\nM0AAA IO91QE\n");
        EXPECT_EQ(s.status, 1) << r.line;
        EXPECT_EQ(s.err, r.said);
    }
}

TEST(ScoreCommand, AnUnusableHomeLocatorInTheFileIsTheFilesProblem) {
    // A bad --home is refused with the options (OptionsAreStrict).
    const Scored s = score({}, "[REG1TEST;1]\nPCall=G4XYZ\nPWWLo=IO9\n[QSORecords;1]\n"
                               "261223;1200;G4ABC;1;59;001;59;001;;JO01AA;0;;;;\n");
    // Without a home locator no distance can be computed, so the whole log is given up: status 2,
    // no output, and first the reason with the line of PWWLo.
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "<stdin>:3: home locator 'IO9' is not six characters (it has 3)\n<stdin>: nothing to score\n");
    // A plain list has no header to take a home locator from, so here the option is the only
    // source.
    EXPECT_EQ(score({}, "G4ABC JO01AA\n").err,
              "<stdin>: no home locator: give --home LOCATOR\n<stdin>: nothing to score\n");
}

// A run that scores no contact at all ends with status 2 and empty output, whether the log was
// empty, held only comments or had each of its lines refused.
TEST(ScoreCommand, NothingToScoreWritesNothing) {
    const std::string edi = "[REG1TEST;1]\nPWWLo=IO91WM\nPBand=144 MHz\n[QSORecords;0]\n[END;]\n";
    struct Case {
        std::string log;
        bool check;  // also under --check, which rows a bad locator
        std::string err;
    } cases[] = {
        {"", true, ""},
        {"# nothing yet\n\n", true, ""},
        {edi, true, ""},
        {"G4ABC IO9\n", false, "<stdin>:1: locator 'IO9' is not six characters (it has 3); skipped\n"},
    };
    for (const Case& c : cases) {
        // A case with check false just runs twice without --check. Its bad locator would become a
        // row under --check, and the output would then not be empty.
        for (const bool check : {false, c.check}) {
            SCOPED_TRACE(c.log + (check ? " --check" : ""));
            std::vector<std::string> words = {"--home", "IO91WM"};
            if (check) words.push_back("--check");
            const Scored s = score(words, c.log);
            EXPECT_EQ(s.status, 2);
            EXPECT_EQ(s.out, "");
            EXPECT_EQ(s.err, c.err + "<stdin>: nothing to score\n");
        }
    }
    // Among several logs an empty one is said and left out; the others
    // are scored as ever.
    const std::string two = edi + "[REG1TEST;1]\nPWWLo=IO91WM\nPBand=432 MHz\n[QSORecords;1]\n"
                                  "261223;1200;G4ABC;1;59;001;59;001;;JO01AA;0;;;;\n";
    for (const bool check : {false, true}) {
        const Scored s = score(check ? std::vector<std::string>{"--check"} : std::vector<std::string>{}, two);
        EXPECT_EQ(s.status, 1);
        EXPECT_EQ(s.err, "<stdin>:1: this log holds no contact to score\n");
        EXPECT_EQ(s.out.find("144 MHz"), std::string::npos) << s.out;
        EXPECT_NE(s.out.find(check ? "band\t432 MHz\t432\n" : "Band 432 MHz"), std::string::npos) << s.out;
        // No separating blank line may be left at the top for the log that was skipped.
        EXPECT_NE(s.out[0], '\n');
    }
}

// A full disk has to be reported as an error with status 1, in the printed log and in the check
// alike. /dev/full stands for the full disk: it opens normally, but each write to it fails for
// lack of space.
TEST(ScoreCommand, AFailedWriteIsAnErrorNotAGivenUpPrinter) {
    std::string text;
    // 1999 contacts are as many as a log holds. Their output is far larger than a usual stdio
    // buffer, so writes already fail during the run and not just at the final flush.
    for (int n = 1; n <= 1999; ++n) text.append("G").append(std::to_string(n)).append("AA JO01AA\n");
    for (const bool check : {false, true}) {
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        char* err_buf = nullptr;
        size_t err_size = 0;
        // The buffer and its size are valid only after the stream is flushed or closed, so err is
        // closed before message is built. The memory belongs to the caller and is released with
        // free.
        std::FILE* err = open_memstream(&err_buf, &err_size);
        ScoreSettings settings;
        settings.home = "IO91WM";
        settings.check = check;
        // The function under the command is called directly, so that the output can be a stream
        // that refuses writes.
        const int status = score_log(settings, text, full, err);
        std::fclose(err);
        std::fclose(full);
        const std::string message(err_buf, err_size);
        std::free(err_buf);
        EXPECT_EQ(status, 1);
        EXPECT_NE(message.find(check ? "cannot write the output" : "cannot write the printed log"), std::string::npos)
            << message;
    }
}

// Every quirk of the logs managers receive, in a file of its own: what the
// printed log and the check make of it.
TEST(ScoreCommand, EdiQuirks) {
    // Status 0 means that all was scored, 1 that records were skipped or need a note, 2 that
    // nothing was scored. The words matter as much as the file: microwave.edi is refused under
    // rsgb for its 10 GHz band, gives 57 points for 56 km by default and 56 with --per-km, and is
    // printed as a 1296 MHz log when --band overrules its header.
    struct Case {
        const char* file;
        std::vector<std::string> words;
        int status;
        std::vector<std::string> out;  // found in the output, in this order
        std::string err;
    } cases[] = {
        {"blankbefore.edi", {}, 0, {"Band 144 MHz", "G4ABC", "M0XYZ"}, ""},
        {"misspelt.edi", {}, 0, {"Band 144 MHz", "G4ABC", "M0XYZ"}, ""},
        // Printed by the iaru rule without --rule, the total is the check's
        // (the screen's rule would give 4).
        {"misspelt.edi", {"--home", "IO91WM"}, 0, {"G4ABC", "M0XYZ", "Total Score = 62 points"}, ""},
        {"misspelt.edi", {"--check", "--summary"}, 0, {"rule\t\tiaru\n", "score\t\t62\n"}, ""},
        {"crlines.edi", {}, 0, {"Band 144 MHz", "G4ABC", "M0XYZ"}, ""},
        {"twobands.edi", {}, 1, {"Band 144 MHz", "DL1ABC", "Band 432 MHz", "G0AAA"},
         "twobands.edi:19: the call is ERROR, the logger's mark of a bad record; skipped\n"
         "twobands.edi:28: locator 'JN18' is not six characters (it has 4); skipped\n"},
        {"escape.edi", {}, 1, {"G4ABC"},
         "escape.edi:7: callsign 'G4\\x1B[2JX' holds a control character; skipped\n"},
        {"square.edi", {"--check", "--rule", "iaru"}, 1,
         {"line\tcall\tlocator\tkm\tpoints\tclaimed\tnote\n", "7\tF6KXY\tJN18\t", "\t4-character locator\n"}, ""},
        {"microwave.edi", {"--rule", "rsgb"}, 2, {},
         "microwave.edi:1: PBand=10 GHz is above 1296 MHz: the rsgb rule is for the screen's bands; give --rule km or "
         "iaru\nmicrowave.edi: nothing to score\n"},
        {"microwave.edi", {}, 0, {"Band 10368 MHz", "G4ABC         JO01AA", "    56        57\r\n"}, ""},
        {"microwave.edi", {"--per-km"}, 0, {"Band 10368 MHz", "G4ABC         JO01AA", "    56        56\r\n"}, ""},
        {"toohigh.edi", {"--per-km"}, 2, {},
         "toohigh.edi:1: PBand=47 GHz is above what the printed log holds (24 GHz); give --check\n"
         "toohigh.edi: nothing to score\n"},
        {"toohigh.edi", {"--check"}, 0, {"band\t47 GHz\t47088\n"}, ""},
        {"microwave.edi", {"--check", "--rule", "rsgb"}, 2, {},
         "microwave.edi:1: PBand=10 GHz is above 1296 MHz: the rsgb rule is for the screen's bands; give --rule km or "
         "iaru\nmicrowave.edi: nothing to score\n"},
        {"microwave.edi", {"--check"}, 0, {"6\tG4ABC\tJO01AA\t56\t57\t57\t\n", "band\t10 GHz\t10368\n"}, ""},
        {"microwave.edi", {"--band", "1296"}, 0, {"Band 1296 MHz"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> words = c.words;
        words.push_back(fixture(c.file));
        const Scored s = score(words);
        EXPECT_EQ(s.status, c.status);
        // Each search starts where the last piece was found, so the pieces must come in this
        // order. Once one is missing, at is npos and the later ones fail as well.
        std::size_t at = 0;
        for (const std::string& piece : c.out) {
            at = s.out.find(piece, at);
            EXPECT_NE(at, std::string::npos) << piece << "\n" << s.out;
        }
        std::string err = s.err;
        // Messages carry the full path of the file. Cutting the folder out of every one of them
        // lets the expected texts name the file alone.
        for (std::size_t p; (p = err.find(QRB_TEST_DATA "/edi/")) != std::string::npos;)
            err.erase(p, std::string(QRB_TEST_DATA "/edi/").size());
        EXPECT_EQ(err, c.err);
    }
}

TEST(ScoreCommand, TwoBandsAreTwoPrintedLogsNeverOne) {
    // No --per-page is given, so there must be no form feed at all, not even between the two logs.
    const Scored s = score({fixture("twobands.edi")});
    // Each its own header and total score; no QSO of the one band is a
    // duplicate of the other's.
    EXPECT_EQ(std::count(s.out.begin(), s.out.end(), '\f'), 0);
    // Every printed log starts with one "Home Locator" line, so counting these counts the logs.
    // Moving at on by one keeps the loop from finding the same line forever.
    std::size_t headers = 0;
    for (std::size_t at = 0; (at = s.out.find("Home Locator", at)) != std::string::npos; ++at) ++headers;
    EXPECT_EQ(headers, 2u) << s.out;
    // Everything from this header on belongs to the second band. The duplicate mark must appear
    // before it and not after it, which shows that the list of worked calls starts anew with each
    // log.
    const std::size_t second = s.out.find("Band 432 MHz");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(s.out.find("DUPE", second), std::string::npos);
    EXPECT_NE(s.out.substr(0, second).find("DUPE"), std::string::npos);  // G4ABC twice on 144 MHz
}

// The fixture's claims were made by the iaru rule, whole kilometres plus one, so every computed
// value must meet its claim. The rows are checked one by one, then the summary as a block.
TEST(ScoreCommand, CheckAgreesWithALoggerThatUsedTheIaruRule) {
    const Scored s = score({"--check", "--rule=iaru", fixture("iarurule.edi")});
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.err, "");
    int rows = 0;
    // Skips the column titles. The rows then run up to the empty line that divides them from the
    // summary, where end equals at and the loop stops.
    std::size_t at = s.out.find('\n') + 1;
    for (std::size_t end; (end = s.out.find('\n', at)) != at && end != std::string::npos; at = end + 1) {
        std::vector<std::string> f;
        std::string row = s.out.substr(at, end - at);
        // Splits by hand so that empty columns are kept, among them an empty note at the end of
        // the row. For the last field e is npos, and substr simply takes what is left.
        for (std::size_t b = 0, e;; b = e + 1) {
            e = row.find('\t', b);
            f.push_back(row.substr(b, e - b));
            if (e == std::string::npos) break;
        }
        // The columns are line, call, locator, km, points, claimed and note. This has to stop the
        // test on a mismatch, because the checks below index up to f[5].
        ASSERT_EQ(f.size(), 7u) << row;
        EXPECT_EQ(f[4], f[5]) << row;  // ours beside the claim
        EXPECT_EQ(std::stol(f[4]), std::stol(f[3]) + 1) << row;
        ++rows;
    }
    // Makes sure that the loop really saw the rows; with none, the checks inside it would pass
    // unnoticed.
    EXPECT_EQ(rows, 10);
    EXPECT_NE(s.out.find("\nitem\tclaimed\tcomputed\n"
                         "call\tDL1XYZ\t\n"
                         "band\t144 MHz\t144\n"
                         "rule\t\tiaru\n"
                         "multiplier\t1\t1\n"
                         "qsos\t10\t10\n"
                         "points\t5507\t5507\n"
                         "score\t5507\t5507\n"
                         "odx\tEA3XU;JN11CK;1151\tEA3XU;JN11CK;1151\n"),
              std::string::npos)
        << s.out;
    // The same rows as a whole km + 1 rule gives them, which is not the
    // screen's: under rsgb the points differ.
    const Scored rsgb = score({"--check", "--rule", "rsgb", fixture("iarurule.edi")});
    // For the same 204 km the rsgb rule gives 9 points where the log claims 205, so agreement
    // above is due to the rule and not to copying the claim.
    EXPECT_NE(rsgb.out.find("\n16\tPA3XYZ\tJO21EV\t204\t9\t205\t\n"), std::string::npos) << rsgb.out;
}

TEST(ScoreCommand, RowsSayWhatIsWrongOrUnusual) {
    const std::string log =
        "[REG1TEST;1]\nPCall=G4XYZ\nPWWLo=IO91WM\nPBand=144 MHz\nCQSOs=5;2\nCQSOP=200\nCToSc=200\n"
        "[QSORecords;7]\n"
        "261223;1200;G4ABC;1;59;001;59;001;;JO01AA;114;;;;\n"
        "261223;1201;DL1XYZ;1;59;002;59;002;;kn05aa;3304;;;;\n"
        "261223;1202;g4abc;1;59;003;59;003;;JO01AA;0;;;;D\n"
        "261223;1203;ERROR;1;59;004;59;004;;JO01AB;0;;;;\n"
        "261223;1204;F6NIL;1;59;005;59;005;;;0;;;;\n"
        "261223;1205;F6BAD;1;59;006;59;006;;JO0XAA;10;;;;\n"
        "261223;1206;PA0NEW;1;59;007;59;007;;JO21;300;;;;\n";
    const Scored s = score({"--check", "--multiplier", "2"}, log);
    // Under --check the troubles are told in the note column, so the error text stays empty while
    // the status is still 1.
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.err, "");
    // The call g4abc is a duplicate of G4ABC, so case does not matter. A row keeps the locator as
    // the log wrote it, while the odx line shows it in upper case. The ERROR record has its
    // distance shown but earns nothing.
    EXPECT_EQ(s.out,
              "line\tcall\tlocator\tkm\tpoints\tclaimed\tnote\n"
              "9\tG4ABC\tJO01AA\t56\t114\t114\tmultiplier 2\n"
              "10\tDL1XYZ\tkn05aa\t1651\t3304\t3304\tmultiplier 2\n"
              "11\tg4abc\tJO01AA\t56\t0\t0\tdupe; dupe flag\n"
              "12\tERROR\tJO01AB\t52\t0\t0\tERROR record\n"
              "13\tF6NIL\t\t\t0\t0\tno locator\n"
              "14\tF6BAD\tJO0XAA\t\t0\t10\tbad locator: locator 'JO0XAA' is no locator of four or six characters\n"
              "15\tPA0NEW\tJO21\t354\t710\t300\t4-character locator; multiplier 2\n"
              "\n"
              "item\tclaimed\tcomputed\n"
              "call\tG4XYZ\t\n"
              "band\t144 MHz\t144\n"
              "rule\t\tiaru\n"
              "multiplier\t2\t2\n"
              "qsos\t5\t3\n"
              "points\t200\t4128\n"
              "score\t200\t4128\n"
              "odx\t\tDL1XYZ;KN05AA;1651\n");
    // The summary alone, and a list under the screen's rule.
    const Scored summary = score({"--check", "--summary"}, log);
    // Looking for the text backwards from position 0 tests that the output starts with it, so
    // --summary has left out every row.
    EXPECT_EQ(summary.out.rfind("item\tclaimed\tcomputed\n", 0), 0u) << summary.out;
    // A plain list falls back to the rsgb rule under --check too: 56 km earn 3 points and 50 km
    // earn 1. With no claims in a list, that column stays empty.
    const Scored list = score({"--check", "--home", "IO91WM"}, "G4ABC JO01AA\nDL1XYZ KN05AA\nM0AAA IO91QE\n");
    EXPECT_EQ(list.status, 0);
    // Cuts at the empty line before the summary; the + 1 keeps the newline of the last row.
    EXPECT_EQ(list.out.substr(0, list.out.find("\n\n") + 1),
              "line\tcall\tlocator\tkm\tpoints\tclaimed\tnote\n"
              "1\tG4ABC\tJO01AA\t56\t3\t\t\n"
              "2\tDL1XYZ\tKN05AA\t1651\t67\t\t\n"
              "3\tM0AAA\tIO91QE\t50\t1\t\t\n");
    EXPECT_NE(list.out.find("rule\t\trsgb\n"), std::string::npos);
    // With --per-km the points are the whole kilometres themselves, 1651 for 1651 km, without the
    // extra one of the iaru rule.
    EXPECT_NE(score({"--check", "--per-km", "--home", "IO91WM"}, "DL1XYZ KN05AA\n").out.find("\t1651\t1651\t\t\n"),
              std::string::npos);
}

// By default a call with a prefix or suffix, such as F/G4ABC or G4ABC/P, counts as the station
// G4ABC and is a duplicate once that station is in the log. With --calls distinct each spelling is
// a station of its own.
TEST(ScoreCommand, CheckCountsDupesByTheStationACallNames) {
    const std::string log = "[REG1TEST;1]\nPCall=G4XYZ\nPWWLo=IO91WM\nPBand=144 MHz\n[QSORecords;3]\n"
                            "261223;1200;G4ABC;1;59;001;59;001;;JO01AA;;;;;\n"
                            "261223;1201;G4ABC/P;1;59;002;59;002;;JO01AA;;;;;\n"
                            "261223;1202;F/G4ABC;1;59;003;59;003;;JO01AA;;;;;\n";
    // Skips the titles, then joins the last column of the three rows, each followed by "|". A row
    // without a note adds just the bar, so "|dupe|dupe|" means that the first scored and the other
    // two did not.
    const auto notes = [&](const std::vector<std::string>& words) {
        const Scored s = score(words, log);
        std::string all;
        std::istringstream rows(s.out);
        std::string row;
        std::getline(rows, row);
        for (int n = 0; n < 3 && std::getline(rows, row); ++n) all += row.substr(row.rfind('\t') + 1) + "|";
        return all;
    };
    EXPECT_EQ(notes({"--check"}), "|dupe|dupe|");
    EXPECT_EQ(notes({"--check", "--calls", "iaru"}), "|dupe|dupe|");
    EXPECT_EQ(notes({"--check", "--calls=distinct"}), "|||");
}

// A wrong option is refused before anything is read or printed: status 2, one message and a hint
// to --help. Values must match in full, so "25abc" and "+25" fail, and a word that is itself an
// option is not taken as a value, as in --home followed by --band. Options that need --check are
// refused whatever their value, even --multiplier 1. Unprintable bytes are quoted in escaped form.
TEST(ScoreCommand, OptionsAreStrict) {
    struct Case {
        std::vector<std::string> words;
        const char* message;  // the first line; "" for a run that scores
    } cases[] = {
        {{"--band=432", "--home", "IO91WM"}, ""},
        {{"--home=IO91WM", "--band", "1296", "--rule", "km", "--", "-"}, ""},
        {{"--rule", "iaru", "--home", "IO91WM"}, ""},  // the printed log by the iaru rule
        {{"--band", "144x"}, "qrbtally score: --band takes 50, 70, 144, 432 or 1296, not '144x'\n"},
        {{"--band=145"}, "qrbtally score: --band takes 50, 70, 144, 432 or 1296, not '145'\n"},
        {{"--per-page", "25abc"}, "qrbtally score: --per-page takes 25, 30, 35 or 40, not '25abc'\n"},
        {{"--per-page", "26"}, "qrbtally score: --per-page takes 25, 30, 35 or 40, not '26'\n"},
        {{"--per-page", "+25"}, "qrbtally score: --per-page takes 25, 30, 35 or 40, not '+25'\n"},
        {{"--km"}, "qrbtally score: unknown option '--km'\n"},
        {{"-x"}, "qrbtally score: unknown option '-x'\n"},
        {{"--home"}, "qrbtally score: --home needs a locator\n"},
        {{"--home", "IO9"},
         "qrbtally score: --home takes a six-character locator: locator 'IO9' is not six characters (it has 3)\n"},
        {{"--home=ZZ99ZZ"}, "qrbtally score: --home takes a six-character locator: locator 'ZZ99ZZ' has 'Z' at "
                            "position 1 (allowed there: A to R)\n"},
        {{"--home", "nil"}, "qrbtally score: --home takes a six-character locator: locator 'NIL' is not a place\n"},
        {{"--home="},
         "qrbtally score: --home takes a six-character locator: locator '' is not six characters (it has 0)\n"},
        {{"--home", "IO91\x9bJ"}, "qrbtally score: --home takes a six-character locator: locator 'IO91\\x9BJ' has "
                                   "'\\x9B' at position 5 (allowed there: A to X)\n"},
        {{"--summary", "--home", "IO91WM"}, "qrbtally score: --summary goes with --check\n"},
        {{"--home", "--band", "432"}, "qrbtally score: --home needs a locator\n"},
        {{"--check=yes"}, "qrbtally score: --check takes no value\n"},
        {{"--rule", "screen"}, "qrbtally score: --rule takes rsgb, km or iaru, not 'screen'\n"},
        {{"--rule", "rsgb", "--per-km"}, "qrbtally score: --per-km and --rule rsgb disagree\n"},
        {{"--check", "--multiplier", "0"},
         "qrbtally score: --multiplier takes a whole number from 1 to 1000, not '0'\n"},
        {{"--multiplier", "2"}, "qrbtally score: --multiplier goes with --check\n"},
        {{"--multiplier", "1"}, "qrbtally score: --multiplier goes with --check\n"},
        {{"--calls", "distinct"}, "qrbtally score: --calls goes with --check\n"},
        {{"--calls", "iaru"}, "qrbtally score: --calls goes with --check\n"},
        {{"--check", "--calls", "rsgb"}, "qrbtally score: --calls takes iaru or distinct, not 'rsgb'\n"},
        {{"a.edi", "b.edi"}, "qrbtally score: give one log: FILE, or - for standard input\n"},
        {{"--\x1b[2J"}, "qrbtally score: unknown option '--\\x1B[2J'\n"},
        {{"--locator", "IO91"}, "qrbtally score: --locator takes a six-character locator, not 'IO91'\n"},
        {{"--call", "G4 AAA"}, "qrbtally score: --call takes a call of printable characters, up to 20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        const Scored s = score(c.words, "G4ABC JO01AA\n");
        // An empty message marks a set of words that has to be accepted, and then the one-line log
        // must be scored without a word on the error stream.
        if (*c.message == 0) {
            EXPECT_EQ(s.status, 0) << s.err;
            EXPECT_EQ(s.err, "");
            continue;
        }
        EXPECT_EQ(s.status, 2);
        EXPECT_EQ(s.out, "");
        EXPECT_EQ(s.err, std::string(c.message) + "Try 'qrbtally score --help'.\n");
    }
    // Accepting --band=432 is not enough; the value must also reach the header of the printed log.
    EXPECT_NE(score({"--band=432", "--home", "IO91WM"}, "G4ABC JO01AA\n").out.find("Band 432 MHz"), std::string::npos);
    const Scored help = score({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* topic : {"--rule", "iaru", "--check", "claimed", "Exit status"})
        EXPECT_NE(help.out.find(topic), std::string::npos) << topic;
}

// An ADIF or Cabrillo log carries the station's call and locator only if
// its logger wrote them: without them it is not scored, the field named,
// and the options give them.
TEST(ScoreCommand, AStationsFieldsALogDoesNotCarryComeFromTheOptions) {
    const std::string adif =
        "<ADIF_VER:5>3.1.4 <EOH>\n"
        "<CALL:5>G4BBB <QSO_DATE:8>20260502 <TIME_ON:4>1410 <BAND:2>2m <MODE:2>SSB <GRIDSQUARE:6>JO01AA <EOR>\n"
        "<CALL:6>DL1CCC <QSO_DATE:8>20260502 <TIME_ON:4>1420 <BAND:2>2m <MODE:2>SSB <GRIDSQUARE:6>JO31AA <EOR>\n";
    const std::string cabrillo =
        "START-OF-LOG: 3.0\nCONTEST: TEST\n"
        "QSO: 144 PH 2026-05-02 1410 G4AAA 59 001 IO91WM G4BBB 59 001 JO01AA\n"
        "QSO: 144 PH 2026-05-02 1420 G4AAA 59 002 IO91WM DL1CCC 59 007 JO31AA\nEND-OF-LOG:\n";
    std::string cabrillo_bare = cabrillo;  // no locator sent on the QSO lines
    // Takes the sent locator out of every QSO line and leaves a "-" in its column. The loop ends
    // because the replacement does not contain the text it looks for.
    for (std::size_t at; (at = cabrillo_bare.find(" IO91WM")) != std::string::npos;) cabrillo_bare.replace(at, 7, " -");
    struct Case {
        const char* what;
        std::vector<std::string> words;
        std::string log;
        int status;
        const char* said;  // in the messages; "" for none
    };
    // A field in the log wins over the option. In the case with its own fields the option says
    // JO01AA while the log says IO91WM, and the 56 km checked below can come only from the log's
    // value. For the printed log --home serves as the station's locator.
    const std::vector<Case> cases = {
        {"ADIF, no station", {"--check", "-"}, adif, 2, "<stdin>:2: no STATION_CALLSIGN or OPERATOR and no --call"},
        {"ADIF, no locator", {"--check", "--call", "G4AAA", "-"}, adif, 2, "<stdin>:2: no MY_GRIDSQUARE and no --locator"},
        {"ADIF, both given", {"--check", "--call", "G4AAA", "--locator", "io91wm", "-"}, adif, 0, ""},
        {"ADIF, --home for the locator", {"--call", "G4AAA", "--home", "IO91WM", "-"}, adif, 0, ""},
        {"ADIF, its own fields first",
         {"--check", "--call", "G4AAA", "--locator", "JO01AA", "-"},
         "<MY_GRIDSQUARE:6>IO91WM <STATION_CALLSIGN:5>G4AAA " + adif.substr(adif.find("<CALL:5>")), 0, ""},
        {"Cabrillo, its own fields", {"--check", "-"}, cabrillo, 0, ""},
        {"Cabrillo, no locator", {"--check", "-"}, cabrillo_bare, 2, "no GRID-LOCATOR and no --locator"},
        {"Cabrillo, the locator given", {"--check", "--locator", "IO91WM", "-"}, cabrillo_bare, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scored s = score(c.words, c.log);
        EXPECT_EQ(s.status, c.status) << s.err;
        // A missing station field stops the whole log, so there must be no output beside the
        // message.
        if (*c.said) {
            EXPECT_NE(s.err.find(c.said), std::string::npos) << s.err;
            EXPECT_EQ(s.out, "");
        } else {
            EXPECT_EQ(s.err, "");
        }
        // Scored from IO91WM: G4BBB in JO01AA is 57 points by the iaru rule.
        if (c.status == 0 && c.words[0] == "--check") {
            EXPECT_NE(s.out.find("G4BBB\tJO01AA\t56\t57"), std::string::npos) << s.out;
        }
    }
}

// A device or a folder is refused for what it is, without reading it; otherwise /dev/zero would
// supply bytes forever. Each gets one message and status 2.
TEST(ScoreCommand, InputsThatAreNoLogEndAtOnce) {
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"/dev/zero", "/dev/zero: is a device, not a file\n"},
        {QRB_TEST_DATA "/edi", QRB_TEST_DATA "/edi: is a directory, not a file\n"},
        {"/nonexistent.edi", "/nonexistent.edi: cannot be opened: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const Scored s = score({"--home", "IO91WM", c.file});
        EXPECT_EQ(s.status, 2) << c.file;
        EXPECT_EQ(s.out, "") << c.file;
        EXPECT_EQ(s.err, c.message);
    }
    // A line longer than any log's is said and skipped; the rest is scored.
    const Scored s = score({"--home", "IO91WM"}, "G4ABC JO01AA\n" + std::string(5000, 'x') + "\nM0AAA IO91QE\n");
    // One overlong line costs only itself: the contacts before and after it are scored, and status
    // 1 tells of the loss.
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.err, "<stdin>:2: a line of 5000 bytes, longer than any log line; skipped\n");
    EXPECT_NE(s.out.find("M0AAA"), std::string::npos);
}

// The first call has exactly 13 characters and is kept, the second has 14 and is refused rather
// than cut short.
TEST(ScoreCommand, ACallsignFillsAtMostThirteenPlaces) {
    const Scored s = score({"--home", "IO91WM"}, "G4ABCDEFGHIJK JO01AA\nG4ABCDEFGHIJKL JO01AA\n");
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.err, "<stdin>:2: callsign 'G4ABCDEFGHIJKL' is longer than 13 characters; skipped\n");
    // The blank after the call matters: the longer call contains the shorter one, but goes on with
    // an L.
    EXPECT_NE(s.out.find("G4ABCDEFGHIJK "), std::string::npos) << s.out;
    EXPECT_EQ(s.out.find("G4ABCDEFGHIJKL"), std::string::npos) << s.out;
}

TEST(ScoreCommand, AFullLogSaysOnceWhatItLeavesOut) {
    struct Case {
        int contacts;
        const char* err;
    } cases[] = {
        {1999, ""},
        {2000, "<stdin>:2000: the log already holds 1999 contacts: this one is skipped\n"},
        {2001, "<stdin>:2000: the log already holds 1999 contacts: this one and the 1 after it are skipped\n"},
        {2002, "<stdin>:2000: the log already holds 1999 contacts: this one and the 2 after it are skipped\n"},
    };
    for (const Case& c : cases) {
        std::string text;
        for (int n = 1; n <= c.contacts; ++n) text.append("G").append(std::to_string(n)).append("AA JO01AA\n");
        const Scored s = score({"--home", "IO91WM"}, text);
        // Status 1 goes with the message, so a log of exactly 1999 contacts still ends with 0.
        EXPECT_EQ(s.status, *c.err ? 1 : 0) << c.contacts;
        EXPECT_EQ(s.err, c.err);
        EXPECT_NE(s.out.find("G1999AA"), std::string::npos);
        EXPECT_EQ(s.out.find("G2000AA"), std::string::npos);
    }
}

// The three kinds of standard output that written_to can set up for a run.
enum class Sink { terminal, file, pipe };

// What "qrbtally score" writes to standard output when that is a terminal
// (a pseudo-terminal, raw, so that it passes the bytes unchanged), a file
// or a pipe.
std::string written_to(Sink sink, const std::vector<std::string>& words, const std::string& input) {
    int reading = -1;
    std::FILE* out = nullptr;
    if (sink == Sink::terminal) {
        // The test reads from the controlling side of the pseudo-terminal while the command writes
        // to the other. That other side can be opened only after grantpt and unlockpt, and
        // O_NOCTTY keeps it from becoming the test's own controlling terminal.
        reading = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_TRUE(reading >= 0 && grantpt(reading) == 0 && unlockpt(reading) == 0);
        const int terminal = open(ptsname(reading), O_RDWR | O_NOCTTY);
        // Without raw mode the terminal would turn each LF into CR LF, and the bytes could not be
        // compared.
        termios raw{};
        EXPECT_EQ(tcgetattr(terminal, &raw), 0);
        cfmakeraw(&raw);
        EXPECT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);
        out = fdopen(terminal, "w");
    } else if (sink == Sink::pipe) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        reading = ends[0];
        out = fdopen(ends[1], "w");
    } else {
        out = std::tmpfile();
        // The second descriptor keeps the temporary file alive after out is closed. Both share one
        // file position, which is why the position is set back to the start before reading.
        reading = dup(fileno(out));
    }
    std::FILE* err = std::fopen("/dev/null", "w");
    EXPECT_EQ(test::run_on(score_command, words, input, out, err), 0);
    std::fclose(err);
    // Closing flushes the output and shuts the writing side. If a pipe's writing end stayed open,
    // the read loop below would wait forever.
    std::fclose(out);
    // The output is small enough to wait in the terminal's or the pipe's
    // buffer; a terminal's reads end with EIO once its other side closed.
    if (sink == Sink::file) lseek(reading, 0, SEEK_SET);
    std::string written;
    char buffer[4096];
    // Stops at 0, the end of a file or pipe, and also at -1, which is how a terminal reports that
    // its other side has closed.
    for (ssize_t n; (n = read(reading, buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
    close(reading);
    return written;
}

// Files and pipes must get the log's bytes unchanged, so that saved output stays exact. Only on a
// terminal, where a control byte could act on the screen, are they written as \x and two digits.
TEST(ScoreCommand, OnATerminalThePrintedLogShowsTheLogsControlBytesEscaped) {
    // A C1 CSI (0x9B) in a call, and UTF-8 bytes, which the log's own
    // CR LF and form feeds do not share.
    const std::string log = "G4\x9b" "2JX JO01AA\nDL\xc3\xa9 KN05AA\n";
    const std::vector<std::string> words = {"--home", "IO91WM", "--per-page", "25"};
    const std::string plain = score(words, log).out;
    // Stops the test if the byte is not in the plain output, because the replace calls below would
    // otherwise be given npos as a position.
    ASSERT_NE(plain.find("G4\x9b" "2JX"), std::string::npos);
    EXPECT_EQ(written_to(Sink::file, words, log), plain);
    EXPECT_EQ(written_to(Sink::pipe, words, log), plain);
    std::string shown = plain;
    // Only the bytes above 127 change, 3 bytes becoming 6 here. The blanks after the call stay as
    // they were, so the rest of the line moves to the right.
    shown.replace(shown.find("G4\x9b"), 3, "G4\\x9B");
    shown.replace(shown.find("DL\xc3\xa9"), 4, "DL\\xC3\\xA9");
    EXPECT_EQ(written_to(Sink::terminal, words, log), shown);
}

// A contact without a received locator stays in the log as NIL, but it is reported with its line
// and makes the status 1. The run also shows --band overruling a PBand that the screen does not
// have.
TEST(ScoreCommand, EdiRecordsWithoutALocatorAreNil) {
    const Scored s = score({"--band", "70"},
                           "[REG1TEST;1]\r\nPWWLo=IO91WM\r\nPBand=10 GHz\r\n[QSORecords;2]\r\n"
                           "261223;1200;G4ABC;1;59;001;59;001;;JO01AA;0;;;;\r\n"
                           "261223;1201;F6XYZ;1;59;002;59;002;;;0;;;;\r\n");
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.out.find("Band 70 MHz"), std::string::npos);
    EXPECT_NE(s.out.find("F6XYZ         NIL   "), std::string::npos);
    EXPECT_EQ(s.err, "<stdin>:6: no received locator; logged as NIL\n");
}

// Writes a small EDI log into a folder of its own for every test, so that maps can be drawn beside
// it and the folder's contents checked. The six records are chosen so that the printed log and the
// check judge some of them differently.
class ScoreMap : public ::testing::Test {
protected:
    // The log of one station, from IO91WM: G4BBB in JO01AA (56.8 km at 168
    // degrees) twice, G4BBB/P, an ERROR record, PA3EEE in JO22AA (292 km at
    // 77) with the file's dupe flag, DL1AA in a square only.
    static constexpr const char* log_text =
        "[REG1TEST;1]\nPCall=G4ABC\nPWWLo=IO91WM\nPBand=144 MHz\n[QSORecords;6]\n"
        "260502;1410;G4BBB;1;59;001;59;001;;JO01AA;57;;N;N;\n"
        "260502;1411;PA3EEE;1;59;002;59;002;;JO22AA;293;;N;N;D\n"
        "260502;1412;G4BBB;1;59;003;59;003;;JO01AA;0;;N;N;\n"
        "260502;1413;G4BBB/P;1;59;004;59;004;;JO01AA;57;;N;N;\n"
        "260502;1414;ERROR;1;59;005;59;005;;JO01AA;0;;N;N;\n"
        "260502;1415;DL1AA;1;59;006;59;006;;JO50;786;;N;N;\n[END;]\n";

    // Binary mode keeps the bytes as they are in log_text, which a later test compares with the
    // file. The unnamed stream closes at the end of the statement, so the log is complete before
    // any run reads it.
    ScoreMap() { std::ofstream(log_, std::ios::binary) << log_text; }

    // Puts --map first and the log's path last, with the test's own words between them.
    Scored with_map(std::vector<std::string> words, const std::filesystem::path& map) {
        words.insert(words.begin(), {"--map", map.string()});
        words.push_back(log_.string());
        return score(std::move(words));
    }

    // The mark each drawn line's colour stands for, by its title.
    static std::vector<std::string> marks_drawn(const std::string& svg) {
        // Gives one entry per line in drawing order, such as "G4BBB dupe": the call is the title's
        // first word. A mark is named only if the line's colour and the end of its title agree on
        // it; otherwise the entry reads "?" and the comparison fails.
        std::vector<std::string> marks;
        for (const report::DrawnLine& line : report::drawn_lines(svg)) {
            std::string mark = "?";
            for (const report::MapKind& kind : report::score_marks())
                if (kind.colour == line.colour && line.title.ends_with(" " + kind.name)) mark = kind.name;
            marks.push_back(line.title.substr(0, line.title.find(' ')) + " " + mark);
        }
        return marks;
    }

    test::TempFolder folder_{"qrbscoremap"};
    // Built from folder_, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path log_ = folder_.path() / "g4abc.edi";
};

// The marks are what the run itself said: the printed log's duplicates
// (the same call as typed) or the check rows' notes (G4BBB/P is G4BBB).
TEST_F(ScoreMap, EachQsoInTheColourOfWhatTheScoreSaidAtItsBearing) {
    // The printed log scores PA3EEE although the file flags it as a duplicate, and takes G4BBB/P
    // as a call of its own; the check marks both. DL1AA is missing from the first list because the
    // printed log cannot place a square, while the check does.
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> marks;
    } cases[] = {
        // Drawn as the kinds come, those that score under those that lost.
        {{"--rule", "rsgb"}, {"G4BBB scores", "PA3EEE scores", "G4BBB/P scores", "G4BBB dupe", "ERROR ERROR record"}},
        {{"--check"},
         {"G4BBB scores", "DL1AA 4-character locator", "PA3EEE dupe flag", "G4BBB dupe", "G4BBB/P dupe",
          "ERROR ERROR record"}},
        {{"--check", "--calls", "distinct", "--summary"},
         {"G4BBB scores", "G4BBB/P scores", "DL1AA 4-character locator", "PA3EEE dupe flag", "G4BBB dupe",
          "ERROR ERROR record"}},
    };
    for (const auto& c : cases) {
        const std::filesystem::path map = folder_.path() / "map.svg";
        const Scored drawn = with_map(c.words, map);
        // The same words are run again without --map, since drawing must not change what the
        // command prints or returns.
        std::vector<std::string> plain_words = c.words;
        plain_words.push_back(log_.string());
        const Scored plain = score(plain_words);
        // Standard output, messages and status as without the map.
        EXPECT_EQ(drawn.out, plain.out);
        EXPECT_EQ(drawn.err, plain.err);
        EXPECT_EQ(drawn.status, plain.status);
        const std::string svg = test::file_bytes(map);
        EXPECT_EQ(marks_drawn(svg), c.marks) << c.words.size();
        EXPECT_NE(svg.find("<title>G4ABC, 144 MHz from IO91WM</title>"), std::string::npos);
        const std::vector<report::DrawnLine> lines = report::drawn_lines(svg);
        // Stops here if too little was drawn, because lines[0] is used below.
        ASSERT_GE(lines.size(), 2U);
        // The outer ring at 300 km (rsgb) or 800 km (iaru, DL1AA at 785) on a radius of 500.
        const bool printed = c.words[0] == "--rule";
        // On a radius of 500 units, one unit is 0.6 km for the printed log and 1.6 km for the
        // check. An end rounded to whole units is off by up to 0.71 units, so G4BBB at 56.8 km,
        // about 95 or 36 units out, may miss its bearing by some 0.4 or 1.1 degrees.
        const double km_per_unit = (printed ? 300.0 : 800.0) / report::map_radius;
        // Drawn to the whole unit: the bearing as near as half a unit allows.
        EXPECT_NEAR(lines[0].bearing(), 168.07, 0.71 / lines[0].radius() * 180 / 3.14159);
        EXPECT_NEAR(lines[0].radius() * km_per_unit, 56.8, 0.5);
        // Looked up by its title, because its place in the drawing order depends on the mark it
        // was given.
        const auto pa3eee = std::find_if(lines.begin(), lines.end(),
                                         [](const report::DrawnLine& line) { return line.title.starts_with("PA3EEE "); });
        ASSERT_NE(pa3eee, lines.end());
        EXPECT_NEAR(pa3eee->bearing(), 77.4, 0.71 / pa3eee->radius() * 180 / 3.14159);
        EXPECT_NEAR(pa3eee->radius() * km_per_unit, 292.2, 1);
        if (!printed) continue;
        // The printed log cannot place a square: it says so under the legend;
        // its duplicates are the ones it printed.
        EXPECT_NE(svg.find("1 QSO without a place not drawn"), std::string::npos);
        // The legend counts it among those not scored, drawn or not.
        EXPECT_NE(svg.find(">not scored (1)<"), std::string::npos);
        // Counts the duplicates in the printed text itself, so the map is held to what the log
        // said and not only to the list above.
        std::size_t printed_dupes = 0;
        for (std::size_t at = 0; (at = drawn.out.find("DUPE QSO", at)) != std::string::npos; ++at) ++printed_dupes;
        EXPECT_EQ(printed_dupes, std::count(c.marks.begin(), c.marks.end(), "G4BBB dupe"));
    }
}

TEST_F(ScoreMap, SeveralLogsGiveOneMapEachWithTheBandInTheName) {
    // The name has two dots on purpose: the band goes before the last one, giving
    // contest.map-144.svg. The folder is made by the test, as the command does not create it.
    const std::filesystem::path map = folder_.path() / "out" / "contest.map.svg";
    std::filesystem::create_directories(map.parent_path());
    // What a map stopped part way left: the next one removes it.
    std::ofstream(map.parent_path() / ".qrbtally-4000001-1.tmp") << "<svg";
    const Scored s = score({"--rule", "rsgb", "--map", map.string(), fixture("twobands.edi")});
    EXPECT_EQ(s.status, 1) << s.err;  // its ERROR record and a square
    EXPECT_FALSE(std::filesystem::exists(map));
    const std::string two_metres = test::file_bytes(folder_.path() / "out" / "contest.map-144.svg");
    const std::string seventy_cm = test::file_bytes(folder_.path() / "out" / "contest.map-432.svg");
    EXPECT_NE(two_metres.find("<title>G4XYZ, 144 MHz from IO91WM</title>"), std::string::npos);
    EXPECT_NE(seventy_cm.find("<title>G4XYZ, 432 MHz from IO91WM</title>"), std::string::npos);
    // Records without a place are not drawn, so the counts are smaller than the number of records
    // in the log.
    EXPECT_EQ(report::drawn_lines(two_metres).size(), 3U);  // the ERROR record has no locator
    EXPECT_EQ(report::drawn_lines(seventy_cm).size(), 1U);  // JN18 is a square
    // Nothing else left in the folder: each map was renamed from its
    // temporary name, and the leftover went.
    long files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(map.parent_path())) ++files;
    EXPECT_EQ(files, 2);

    // With a single log the name is used as given. With several, the band is added before the
    // extension, and of_band adds a further number from the second log of a band on, as in
    // map-1296-2.svg. A dot in a folder's name or at the start of the file name does not begin an
    // extension.
    const struct {
        const char* given;
        bool several;
        int band, of_band;
        const char* file;
    } names[] = {
        {"map.svg", false, 144, 1, "map.svg"},          {"map.svg", true, 144, 1, "map-144.svg"},
        {"map.svg", true, 1296, 2, "map-1296-2.svg"},   {"maps.d/map", true, 432, 1, "maps.d/map-432"},
        {"maps/.map", true, 50, 1, "maps/.map-50"},     {"a.b.svg", true, 70, 1, "a.b-70.svg"},
    };
    for (const auto& n : names) EXPECT_EQ(map_file(n.given, n.several, n.band, n.of_band), n.file) << n.given;
}

TEST_F(ScoreMap, NeverDrawnOverTheLogAndALinkIsReplacedNotFollowed) {
    // The map is asked for under the log's own path. The log must keep its bytes and still be
    // scored and printed as without the option.
    const Scored over = with_map({}, log_);
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.err.find("is the log being scored"), std::string::npos) << over.err;
    EXPECT_EQ(test::file_bytes(log_), log_text);
    EXPECT_EQ(over.out, score({log_.string()}).out);

    const std::filesystem::path outside = folder_.path() / "outside.txt";
    std::ofstream(outside) << "someone's";
    const std::filesystem::path link = folder_.path() / "link.svg";
    std::filesystem::create_symlink(outside, link);
    // The map itself is drawn here; the 1 comes from the log's own records. The link's name must
    // afterwards hold a plain file with the map, and the file it pointed to must be as it was.
    EXPECT_EQ(with_map({"--check"}, link).status, 1);
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_NE(test::file_bytes(link).find("<svg"), std::string::npos);
    EXPECT_EQ(test::file_bytes(outside), "someone's");

    // A folder that does not exist is not created; the map is reported as not written.
    const Scored nowhere = with_map({}, folder_.path() / "no" / "such" / "map.svg");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("map.svg: cannot be written"), std::string::npos) << nowhere.err;
    // An empty name is refused with the options, so the status is 2 and not the 1 of a map that
    // could not be written.
    const Scored empty = score({"--map=", log_.string()});
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("--map takes a file name"), std::string::npos);
}

}  // namespace

}  // namespace qrb::cli
