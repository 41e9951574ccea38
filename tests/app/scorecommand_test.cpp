/*
 * Scores contest logs given as text and checks the printed log, the messages and the exit status.
 * The main yardstick is the interactive program itself: the same contacts go once through scorelog
 * and once as keystrokes through a FlowRig, and the two printouts have to match byte for byte.
 * Plain and EDI input share one contact list, so both are held to that printout. Other tests feed
 * refused lines, full tables, unusable home locators and a device that takes no output. Status 0
 * stands for a scored log, 2 for input that was refused in part or whole, and 1 for output that
 * could not be written.
 */
#include "app/scorecommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/batchlog.h"
#include "tests/support/flowrig.h"

namespace {

// What one run left behind: its exit status and the full text of both streams.
struct Scored {
    int status;
    std::string out, err;
};

// Runs scorelog with both streams kept in memory. The buffers and sizes of open_memstream are only
// final after fclose, so the streams are closed before the strings are built, and the buffers are
// freed by hand afterwards.
Scored score(const ScoreSettings& settings, const std::string& text) {
    char* outbuf = nullptr;
    char* errbuf = nullptr;
    size_t outsize = 0, errsize = 0;
    std::FILE* out = open_memstream(&outbuf, &outsize);
    std::FILE* err = open_memstream(&errbuf, &errsize);
    const int status = scorelog(settings, text, out, err);
    std::fclose(out);
    std::fclose(err);
    Scored result{status, std::string(outbuf, outsize), std::string(errbuf, errsize)};
    std::free(outbuf);
    std::free(errbuf);
    return result;
}

// The printed log of the same contacts typed into the program from its
// title screen, printer on, 144 MHz, RSGB scoring, page totals of 25.
std::string typedin(const std::vector<std::pair<std::string, std::string>>& contacts) {
    // The keys for the contacts are built from the list: from the second contact on, a "y" goes
    // before the callsign. The keys added after the loop end the session, which rig.quit confirms;
    // without that the printout could be cut short.
    FlowRig rig;
    std::string keys = "xxy131y1IO91WM<CR>";
    for (size_t i = 0; i < contacts.size(); ++i)
        keys += (i ? "y" : "") + contacts[i].first + "<CR>" + contacts[i].second + "<CR>";
    keys += "n35y";
    rig.run(Step::start, keys);
    EXPECT_TRUE(rig.quit);
    return rig.printer.output;
}

// Gives 34 contacts: four chosen by hand, with a callsign worked twice from different locators and
// one locator of NIL, then 30 that cycle through six locators. With page totals of 25 that makes
// one full page and nine contacts more.
std::vector<std::pair<std::string, std::string>> samplecontacts() {
    std::vector<std::pair<std::string, std::string>> contacts = {
        {"G4ABC", "JO01AA"}, {"DL1XYZ", "KN05AA"}, {"G4ABC", "IO91WN"}, {"F6NIL", "NIL"}};
    const char* locators[] = {"IO81XX", "JO22AA", "IO91QE", "IO91NM", "IO91FH", "IO91FS"};
    for (int n = 0; n < 30; ++n) contacts.push_back({"M" + std::to_string(n) + "QQ", locators[n % 6]});
    return contacts;
}

// The home locator is given in lower case here and typed in upper case in the rig, so equal output
// also shows that case makes no difference.
TEST(ScoreCommand, PrintsTheSameBytesAsTheLogTypedIn) {
    std::string text = "# a plain log\n\n";
    for (const auto& [call, locator] : samplecontacts()) text += call + " " + locator + "\n";
    const Scored s = score({"io91wm", 144, false, 25}, text);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.err, "");
    EXPECT_EQ(s.out, typedin(samplecontacts()));
    EXPECT_NE(s.out.find("\f\r\n"), std::string::npos);  // a full page of 25
}

// The settings leave the home locator empty and the band 0, so both have to come from the PWWLo=
// and PBand= headers. The NIL contact is written as an empty locator field and still has to print
// like the typed NIL.
TEST(ScoreCommand, ReadsAnEdiLog) {
    std::string edi = "[REG1TEST;1]\r\nTName=Test\r\nPWWLo=IO91WM\r\nPBand=144 MHz\r\n[Remarks]\r\n[QSORecords;34]\r\n";
    for (const auto& [call, locator] : samplecontacts())
        edi += "261223;1200;" + call + ";1;59;001;59;001;;" + (locator == "NIL" ? "" : locator) + ";0;;;;\r\n";
    edi += "[END;]\r\n";
    const Scored s = score({"", 0, false, 25}, edi);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, typedin(samplecontacts()));
}

// A refused line costs only itself: the output equals that of a log holding just the two good
// lines, while the status turns to 2.
TEST(ScoreCommand, RefusedLinesAreReportedAndSkipped) {
    const Scored s = score({"IO91WM", 144, false, 0}, "G4ABC JO01AA\nG4BAD IO91W\nG4BAD SO91WM\njust-one-word\nF6XYZ kn05aa\n");
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("line 2: locator 'IO91W' is not six characters"), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("line 3: locator 'SO91WM' has a character out of range"), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("line 4:"), std::string::npos) << s.err;
    EXPECT_LT(s.err.find("line 3:"), s.err.find("line 4:")) << "in the order of the lines";
    const Scored good = score({"IO91WM", 144, false, 0}, "G4ABC JO01AA\nF6XYZ KN05AA\n");
    EXPECT_EQ(s.out, good.out);
}

TEST(ScoreCommand, TheFieldAndTableLimitsOfTheKeyboardHold) {
    // A callsign fills at most 13 places of its field.
    const Scored calls = score({"IO91WM", 144, false, 0}, "G4ABCDEFGHIJK JO01AA\nG4ABCDEFGHIJKL JO01AA\n");
    EXPECT_EQ(calls.status, 2);
    // The space after the callsign matters: it shows that the field ends after 13 characters,
    // which a 14-character callsign cut or run on would not match.
    EXPECT_NE(calls.out.find("G4ABCDEFGHIJK "), std::string::npos) << calls.out;
    EXPECT_EQ(calls.out.find("G4ABCDEFGHIJKL"), std::string::npos) << calls.out;
    EXPECT_NE(calls.err.find("line 2: callsign 'G4ABCDEFGHIJKL' is longer than 13 characters"), std::string::npos)
        << calls.err;
    EXPECT_EQ(calls.err.find("line 1:"), std::string::npos) << calls.err;

    // The table holds 1999 contacts: the 2000th is skipped, the 1999th is not.
    std::string text;
    // The callsigns carry their line number, so M1999QQ and M2000QQ tell directly which side of
    // the limit was printed.
    for (int n = 1; n <= 2000; ++n) text += "M" + std::to_string(n) + "QQ JO01AA\n";
    const Scored full = score({"IO91WM", 144, false, 0}, text);
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("line 2000: the log already holds 1999 contacts; skipped"), std::string::npos) << full.err;
    EXPECT_EQ(full.err.find("line 1999:"), std::string::npos) << full.err;
    EXPECT_NE(full.out.find("M1999QQ"), std::string::npos);
    EXPECT_EQ(full.out.find("M2000QQ"), std::string::npos);
}

// Nothing may be printed when distances cannot be worked out, so the output stays empty even
// though the contact line itself is good.
TEST(ScoreCommand, UnusableHomeLocatorIsAnError) {
    for (const char* home : {"", "IO91", "ZZ99ZZ", "nil"}) {
        const Scored s = score({home, 144, false, 0}, "G4ABC JO01AA\n");
        EXPECT_EQ(s.status, 2) << home;
        EXPECT_EQ(s.out, "") << home;
        EXPECT_NE(s.err, "") << home;
    }
}

TEST(ScoreCommand, AnEmptyLogPrintsTheHeaderAlone) {
    // With no contact the log menu, and so the total score, cannot be
    // reached: the header is all a run prints.
    const Scored s = score({"IO91WM", 432, false, 0}, "# nothing yet\n");
    EXPECT_EQ(s.status, 0);
    EXPECT_NE(s.out.find("Band 432 MHz"), std::string::npos);
    EXPECT_EQ(s.out.find("No. of QSOs"), std::string::npos);
    EXPECT_EQ(std::count(s.out.begin(), s.out.end(), '\n'), 6);
}

// Writes to /dev/full fail with "no space left". The 1999 contacts just fill the table, so no line
// is refused and the status of 1 can come from the failed write alone.
TEST(ScoreCommand, AFailedWriteIsAnErrorNotAGivenUpPrinter) {
    std::string text;
    for (int n = 1; n <= 1999; ++n) text += "G" + std::to_string(n) + "AA JO01AA\n";
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    char* errbuf = nullptr;
    size_t errsize = 0;
    std::FILE* err = open_memstream(&errbuf, &errsize);
    const int status = scorelog({"IO91WM", 144, false, 0}, text, full, err);
    std::fclose(err);
    std::fclose(full);
    const std::string message(errbuf, errsize);
    std::free(errbuf);
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find("cannot write the printed log"), std::string::npos) << message;
}

TEST(ScoreCommand, EdiOddities) {
    const std::string head = "\xEF\xBB\xBF[REG1TEST;1]\r\nPWWLo=IO91WM\r\n";
    const std::string records = "[QSORecords;2]\r\n261223;1200;G4ABC;1;59;001;59;001;;JO01AA;0;;;;\r\n"
                                "261223;1201;F6XYZ;1;59;002;59;002;;;0;;;;\r\n";
    // A band it does not score is refused unless --band says which.
    const Scored unknown = score({"", 0, false, 0}, head + "PBand=10 GHz\r\n" + records);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("PBand=10 GHz"), std::string::npos);
    EXPECT_EQ(unknown.out, "");
    // A record with no locator is logged as NIL, and said so.
    const Scored s = score({"", 70, false, 0}, head + "PBand=10 GHz\r\n" + records);
    EXPECT_EQ(s.status, 0);
    EXPECT_NE(s.out.find("Band 70 MHz"), std::string::npos);
    EXPECT_NE(s.out.find("F6XYZ         NIL   "), std::string::npos);
    EXPECT_NE(s.err.find("line 6: no received locator; logged as NIL"), std::string::npos) << s.err;
}

// A band may be given as a frequency, with a decimal comma, or as a wavelength in m or cm, in
// either case and with or without the space. 0 is the answer for a band that is not scored and for
// an empty text.
TEST(ScoreCommand, EdiBands) {
    struct Case {
        const char* text;
        int mhz;
    } cases[] = {{"50 MHz", 50}, {"70 MHz", 70}, {"144 MHz", 144}, {"432 MHz", 432},
                 {"1,3 GHz", 1296}, {"2m", 144}, {"6 m", 50}, {"4M", 70}, {"70cm", 432}, {"23 CM", 1296},
                 {"10 GHz", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(edibandmhz(c.text), c.mhz) << c.text;
}

}  // namespace
