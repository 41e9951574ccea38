// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/accept.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/accept.h"
#include "crosscheck/rules.h"
#include "edi/logfile.h"
#include "tests/support/commandrun.h"

namespace qrb::intake {

namespace {

// The end is exclusive: replies give the period as lasting to 1359. The number beside a band is
// its multiplier, so the same contact counts twice as much on 432 as on 144. A category lists the
// section names that enter it, which is how PSect=SO counts as SINGLE.
constexpr const char* rules_text =
    "[period]\nstart = 2026-05-02T14:00:00Z\nend = 2026-05-03T14:00:00Z\n"
    "[bands]\n144 = 1\n432 = 2\n"
    "[categories]\nSINGLE = [\"SINGLE\", \"SO\"]\nMULTI = [\"MULTI\"]\n";

// The rules, keys of `top` put before the tables.
crosscheck::ContestRules contest_rules(const std::string& top = "") {
    std::string problem;
    // In TOML a key after a table header belongs to that table, so keys meant for the top level,
    // such as locators, have to come first.
    const std::optional<crosscheck::ContestRules> rules =
        crosscheck::rules_of_text(top + rules_text, "rules.toml", problem);
    EXPECT_TRUE(rules) << problem;
    // The expectation above does not end the test, so a failed parse gives default rules instead
    // of reading an empty optional.
    return rules ? *rules : crosscheck::ContestRules();
}

// Takes the text by value because fmemopen needs a writable buffer, which must stay alive until
// the stream is closed. The logs are gathered through the callback while the stream is read, and
// judged together once it is closed.
Reply judge_text(std::string text, const std::string& rules_top = "") {
    std::vector<edi::EdiLog> logs;
    std::FILE* in = fmemopen(text.data(), text.size(), "rb");
    edi::LineReader lines(in);
    const edi::FileLogs read = edi::read_file_logs(lines, [&](edi::EdiLog&& log) { logs.push_back(std::move(log)); });
    std::fclose(in);
    return judge(contest_rules(rules_top), "log.edi", read.format, logs);
}

// A clean log of three QSOs from IO91WM: 57 + 433 + 338 points.
std::string header(const std::string& changed = "") {
    std::string h = "[REG1TEST;1]\nTName=Test\nTDate=20260502;20260503\nPCall=G4AAA\nPWWLo=IO91WM\nPSect=SO\n"
                    "PBand=144 MHz\nCQSOs=3;1\nCQSOP=828\nCToSc=828\nCODXC=DL1CCC;JO31AA;432\n";
    // KEY=value lines of `changed` replace those of the same key, or are added.
    std::size_t at = 0;
    while (at < changed.size()) {
        std::size_t end = changed.find('\n', at);
        if (end == std::string::npos) end = changed.size();
        const std::string line = changed.substr(at, end - at);
        at = end + 1;
        const std::string key = line.substr(0, line.find('=') + 1);
        // The line break in front ties the match to the start of a line, so a key is not found
        // inside a longer one or inside a value.
        const std::size_t old = h.find("\n" + key);
        if (old != std::string::npos) {
            const std::size_t old_end = h.find('\n', old + 1);
            h.replace(old + 1, old_end - old - 1, line);
        } else {
            h += line + "\n";
        }
    }
    return h;
}

// The claimed points add up to the header's 828. DL1CCC has 433 points but 432 in CODXC: points
// and distance differ by one, and both figures are needed as they are for a clean log.
const std::string good_records =
    "[QSORecords;3]\n"
    "260502;1410;G4BBB;1;59;001;59;001;;JO01AA;57;;N;N;\n"    // line 13
    "260502;1420;DL1CCC;1;59;002;59;007;;JO31AA;433;;N;N;\n"  // line 14
    "260502;1450;ON4FFF;1;59;003;59;010;;JO20AA;338;;N;N;\n"  // line 15
    "[END;G4AAA]\n";

// The reply's problems, LINE[!]: what (! where it refuses), after its lines
// of each log.
std::string lines_of(const Reply& reply) {
    std::string out;
    const std::string text = reply_text(reply);
    // Takes the indented lines of the reply. The length reaches from after one line break up to
    // and including the next, and the search resumes at that break, so consecutive lines are all
    // found.
    for (std::size_t at = text.find("\n  "); at != std::string::npos; at = text.find("\n  ", at + 1))
        out.append(text, at + 1, text.find('\n', at + 1) - at);
    // A problem that belongs to no line has number 0, as in "0!: holds no log of a known format".
    for (const Problem& p : reply.problems) out += std::to_string(p.line) + (p.refuses ? "!" : "") + ": " + p.text + "\n";
    return out;
}

}  // namespace

TEST(Accept, ACleanLogIsAccepted) {
    const Reply reply = judge_text(header() + good_records);
    EXPECT_EQ(reply.verdict, Verdict::accepted) << lines_of(reply);
    // Compared in full, so any problem added to the reply would fail here even if the verdict
    // stayed the same.
    EXPECT_EQ(reply_text(reply), "log.edi: accepted (EDI)\n"
                                 "  G4AAA, 144 MHz, SO: 3 QSOs, 3 scoring, score claimed 828, computed 828\n");
}

// Each case spoils one thing in the clean log, or brings a log of its own, and looks for one
// expected text. Other problems that follow from the same change may appear beside it and are not
// checked.
TEST(Accept, EachProblemIsInTheReplyWithItsVerdict) {
    struct Case {
        const char* what;
        std::string log;
        Verdict verdict;
        std::string said;   // a line of the reply's problems
        // The default lets most cases leave the rules out.
        std::string rules = {};  // keys of the rules file beside the test's
    };
    // Changes the first match in a copy of the good records. The text must occur there: replace
    // throws std::out_of_range when find has failed.
    const auto records = [](const std::string& changed_line, const std::string& with) {
        std::string r = good_records;
        r.replace(r.find(changed_line), changed_line.size(), with);
        return r;
    };
    // Some figures are worked out from the clean log. CToSc=825 is 828 less one for each of three
    // QSOs, which is the claim at one point per km. On 432 MHz the 828 points become 1656 with
    // multiplier 2. In the Cabrillo log the same contact gives 57 on 144 MHz and 114 on 432 MHz,
    // so the sum is 171 against the 170 claimed. With JO01 in place of JO01AA the distance is
    // reckoned differently, and 57 becomes 78.
    const std::vector<Case> cases = {
        {"no call", header("PCall=") + good_records, Verdict::refused, "4!: no PCall=:"},
        {"no locator", "[REG1TEST;1]\nPCall=G4AAA\nPBand=144\nPSect=SO\n" + good_records, Verdict::refused,
         "1!: no PWWLo=: the station's locator is not known; refused"},
        {"a bad locator", header("PWWLo=IO91") + good_records, Verdict::refused,
         "5!: PWWLo=IO91 is not a six-character locator"},
        {"a band the contest has not got", header("PBand=2320 MHz") + good_records, Verdict::refused,
         "7!: PBand=2320 MHz: 2320 MHz is no band of this contest (144, 432 MHz); refused"},
        {"a call that is none", header("PCall=G4") + good_records, Verdict::warnings,
         "4: PCall=G4 is no call a station has"},
        {"a section of no category", header("PSect=QRP") + good_records, Verdict::warnings,
         "6: PSect=QRP is no section of this contest: the log enters no category; give one of SINGLE, SO, MULTI"},
        {"no section", header("PSect=") + good_records, Verdict::warnings, "no PSect=: the log enters no category"},
        {"dates of another contest", header("TDate=20260601;20260601") + good_records, Verdict::warnings,
         "3: TDate=20260601;20260601 is not the contest's period (20260502 1400 to 20260503 1359)"},
        {"a count that is not the records", header() + records("[QSORecords;3]", "[QSORecords;4]"),
         Verdict::warnings, "12: [QSORecords;4] announces 4 records, the section holds 3"},
        {"cut short", header() + records("[END;G4AAA]\n", ""), Verdict::warnings, "1: no [END; line"},
        {"a QSO outside the period", header() + records("260502;1410", "260502;1359"), Verdict::warnings,
         "13: the QSO with G4BBB at 260502 1359 is outside the contest's period"},
        {"a bad time", header() + records("260502;1410", "260502;1480"), Verdict::warnings,
         "13: date and time '260502;1480' are not"},
        {"a call that can be none", header() + records("G4BBB", "G4-BB"), Verdict::warnings,
         "13: the call G4-BB is no call a station has"},
        {"the station's own call", header() + records("G4BBB", "G4AAA/P"), Verdict::warnings,
         "13: a QSO with the station's own call, G4AAA/P"},
        {"no locator", header() + records("JO01AA;57", ";57"), Verdict::warnings, "13: the QSO with G4BBB has no locator"},
        {"a locator that is none", header() + records("JO01AA;57", "JO01ZZ;57"), Verdict::warnings,
         "13: the locator JO01ZZ of G4BBB cannot be measured"},
        {"a dupe not marked", header() + records("ON4FFF;1;59;003;59;010;;JO20AA;338", "G4BBB;1;59;003;59;010;;JO01AA;338"),
         Verdict::warnings, "15: the QSO with G4BBB repeats line 13 and is not marked as a dupe"},
        {"serials from 2", header() + records(";001;59;001", ";002;59;001"), Verdict::warnings,
         "13: the first serial sent is 002, not 001"},
        {"serials not rising", header() + records(";003;59;010", ";002;59;010"), Verdict::warnings,
         "15: the serial sent, 002, does not rise from 2"},
        {"QSO points", header() + records("JO01AA;57", "JO01AA;58"), Verdict::warnings,
         "13: QSO points 58 claimed for G4BBB, 57 by the contest's rule"},
        {"the score of km", header("CToSc=825") + good_records, Verdict::warnings,
         "10: CToSc=825, 828 by the contest's rule: the claim is one point per km"},
        {"the QSO count", header("CQSOs=4;1") + good_records, Verdict::warnings, "8: CQSOs=4;1, 3;1 by the contest's rule"},
        {"the ODX", header("CODXC=DL1CCC;JO31AA;455") + good_records, Verdict::warnings,
         "11: CODXC=DL1CCC;JO31AA;455, DL1CCC;JO31AA;432 by the contest's rule"},
        {"the multiplier left out", header("PBand=432 MHz\nCToSc=828\nCQSOs=3;2") + good_records, Verdict::warnings,
         "10: CToSc=828, 1656 by the contest's rule: the claim is the iaru rule's points without the band's multiplier"},
        {"no log at all", "hello\n", Verdict::refused, "0!: holds no log of a known format"},
        {"a four-character locator the rules forbid", header() + records("JO01AA;57", "jo01;57"), Verdict::warnings,
         "13: the locator jo01 of G4BBB has four characters; this contest's rules ask for six", "locators = \"six\"\n"},
        {"the logger of an EDI log", header("SProg=TestLogger 1.0") + good_records, Verdict::accepted,
         "  G4AAA, 144 MHz, SO: 3 QSOs, 3 scoring, score claimed 828, computed 828, logger TestLogger 1.0\n"},
        {"the logger of an ADIF log",
         "Written by hand\n<PROGRAMID:10>TestLogger <PROGRAMVERSION:3>2.1 <EOH>\n"
         "<STATION_CALLSIGN:5>G4AAA <MY_GRIDSQUARE:6>IO91WM <CALL:5>G4BBB <QSO_DATE:8>20260502 <TIME_ON:4>1410 "
         "<BAND:2>2m <GRIDSQUARE:6>JO01AA <EOR>\n",
         Verdict::warnings, "computed 57, logger TestLogger 2.1\n"},
        {"the logger of a Cabrillo log, and a claim of two bands that is not their sum",
         "START-OF-LOG: 3.0\nCREATED-BY: TestLogger 3\nCALLSIGN: G4AAA\nCLAIMED-SCORE: 170\n"
         "QSO: 144 PH 2026-05-02 1410 G4AAA 59 001 IO91WM G4BBB 59 001 JO01AA\n"
         "QSO: 432 PH 2026-05-02 1420 G4AAA 59 001 IO91WM G4BBB 59 001 JO01AA\nEND-OF-LOG:\n",
         Verdict::warnings,
         "computed 57, logger TestLogger 3\n  G4AAA, 432 MHz, (no section): 1 QSOs, 1 scoring, score claimed (none), "
         "computed 114, logger TestLogger 3\n4: CLAIMED-SCORE: 170, 171 by the contest's rule, the sum of the bands' "
         "scores (144 MHz 57 + 432 MHz 114)\n"},
        {"a four-character locator the rules take", header() + records("JO01AA;57", "JO01;57"), Verdict::warnings,
         "13: QSO points 57 claimed for G4BBB, 78 by the contest's rule", "locators = \"four\"\n"},
    };
    for (const Case& c : cases) {
        const Reply reply = judge_text(c.log, c.rules);
        EXPECT_EQ(reply.verdict, c.verdict) << c.what << "\n" << lines_of(reply);
        // A search rather than a comparison: the expected text may be the start of a longer
        // message. On failure the whole reply is printed.
        EXPECT_NE(lines_of(reply).find(c.said), std::string::npos) << c.what << "\n" << lines_of(reply);
    }
}

// The missing call alone refuses the log, yet the later checks must still report the section, the
// score and the serial. The refusal outweighs the warnings in the verdict.
TEST(Accept, NoProblemStopsTheOthersAndTheJsonHoldsTheSameReply) {
    std::string log = header("PCall=\nPSect=QRP\nCToSc=1") + good_records;
    log.replace(log.find("G4BBB"), 5, "G4AAA");
    log.replace(log.find(";001;59;001"), 11, ";005;59;001");
    const Reply reply = judge_text(log);
    EXPECT_EQ(reply.verdict, Verdict::refused);
    const std::string said = lines_of(reply);
    for (const char* part : {"no PCall=", "PSect=QRP is no section", "CToSc=1, 828", "the first serial sent is 005"})
        EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
    const std::string json = reply_json(reply);
    // Position 0 means the JSON starts with this text, which also fixes the order of its first
    // members.
    EXPECT_EQ(json.find("{\"file\": \"log.edi\", \"verdict\": \"refused\", \"status\": 2, \"format\": \"EDI\""), 0u)
        << json;
    // The plain reply is carried inside the JSON as its last member, so both forms say the same.
    EXPECT_NE(json.find("\"reply\": " + json_string(reply_text(reply)) + "}"), std::string::npos);
    // Quotes, the backslash and the line break get the usual JSON escapes. The control character
    // 0x1B becomes an escaped backslash followed by x1B, so whoever decodes the string gets four
    // visible characters, not the control byte.
    EXPECT_EQ(json_string("a \"b\"\\\n\x1b"), "\"a \\\"b\\\"\\\\\\n\\\\x1B\"");
}

// The exit status follows the verdict: 0 for accepted, 1 for warnings, 2 for refused. A file that
// cannot be opened or is not text is also answered on standard output as a refusal.
TEST(Accept, TheCommandAnswersWithTheVerdictsStatus) {
    struct Case {
        std::vector<std::string> words;
        std::string input;
        int status;
        const char* out;
    };
    // The input with a zero byte gives its length, 15, because a string built from the bare
    // literal would end at that byte. The last case names standard input twice and expects status
    // 2; its empty text matches any output, so there the status alone is tested.
    const std::vector<Case> cases = {
        {{"-"}, header() + good_records, 0, "<stdin>: accepted (EDI)\n"},
        {{"-"}, header("PSect=") + good_records, 1, "<stdin>: accepted with warnings (EDI)\n"},
        {{"-"}, std::string("[REG1TEST;1]\n\0\n", 15), 2, "<stdin>: refused\n<stdin>: not a text file"},
        {{"--json", "-"}, "hello\n", 2, "{\"file\": \"<stdin>\", \"verdict\": \"refused\", \"status\": 2"},
        {{"/nonexistent/x.edi"}, "", 2, "/nonexistent/x.edi: refused\n/nonexistent/x.edi: cannot be opened"},
        {{"-", "-"}, "", 2, ""},
    };
    for (const Case& c : cases) {
        const test::CommandRun run = test::run_command(cli::accept_command, c.words, c.input);
        EXPECT_EQ(run.status, c.status) << c.input << run.out << run.err;
        // The output has to begin with the expected text; what follows it is left open.
        EXPECT_EQ(run.out.find(c.out), 0u) << run.out;
    }
}

}  // namespace qrb::intake
