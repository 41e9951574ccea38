// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/rules.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "edi/editime.h"
#include "tests/support/tempfolder.h"

namespace qrb::crosscheck {

namespace {

// The path climbs two folders up from QRB_TEST_DATA, a macro the build must define. The tests that
// call this read the rules files in doc/rules themselves, so a change to one of those files can
// fail an expectation here.
std::string shipped(const std::string& name) { return std::string(QRB_TEST_DATA) + "/../../doc/rules/" + name; }

// A rules file of the text, in a folder of its own (test::TempFolder).
class RulesFile {
public:
    explicit RulesFile(const std::string& text) : path_((folder_.path() / "contest.toml").string()) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before read_rules opens it. Binary mode writes the bytes as
        // given, which keeps the lines and columns the tests expect.
        std::ofstream(path_, std::ios::binary) << text;
    }
    const std::string& path() const { return path_; }

private:
    // Must stay declared before path_: members are initialised in this order, and the constructor
    // builds path_ from the folder's path.
    test::TempFolder folder_{"qrbrules"};
    std::string path_;
};

// Day as YYMMDD and time as HHMM, as edi_minute takes them. The optional is dereferenced without a
// check, so pass only a day and time that exist.
long minute(const char* day, const char* time) { return *edi::edi_minute(day, time); }

// Each file's optional is asserted before it is dereferenced, and a failure prints the problem
// read_rules gave. The sizes of bands and categories are asserted too, so that the indexing after
// them stays in range.
TEST(ContestRules, TheShippedFilesRead) {
    std::string problem;
    const std::optional<ContestRules> iaru = read_rules(shipped("iaru-r1-vhf.toml"), problem);
    ASSERT_TRUE(iaru) << problem;
    ASSERT_TRUE(iaru->matching.period);
    EXPECT_EQ(iaru->matching.period->begin, minute("260905", "1400"));
    // The end is the minute the contest stops, not its last minute: 1400 to 1400 on the next day
    // makes 1440 minutes.
    EXPECT_EQ(iaru->matching.period->end, minute("260906", "1400"));
    ASSERT_EQ(iaru->bands.size(), 1u);
    EXPECT_EQ(iaru->bands[0].band, 144);
    ASSERT_EQ(iaru->categories.size(), 3u);
    EXPECT_EQ(iaru->categories[2].name, "6 HOURS");
    EXPECT_EQ(iaru->matching.identity, edi::CallIdentity::iaru);
    EXPECT_EQ(iaru->matching.serial, ExchangeRule::lose);
    EXPECT_EQ(iaru->matching.rule, scoring::Rule::iaru);

    const std::optional<ContestRules> uk = read_rules(shipped("uk-activity.toml"), problem);
    ASSERT_TRUE(uk) << problem;
    EXPECT_EQ(uk->matching.identity, edi::CallIdentity::distinct);
    EXPECT_EQ(uk->matching.rule, scoring::Rule::km);
    EXPECT_EQ(uk->scoring, Scoring::square_bonus);
    EXPECT_EQ(uk->square_bonus, 500);
    ASSERT_TRUE(uk->matching.period);
    // Only the length is compared, 150 minutes or two and a half hours, so the dates in the
    // shipped file may move without a change here.
    EXPECT_EQ(uk->matching.period->end - uk->matching.period->begin, 150);
}

TEST(ContestRules, TheProfileKeysSetHowMuchEvidenceReReadsALog) {
    // The two counts differ from each other and from the default of 3, so a key that was ignored,
    // or stored in the other's field, would fail below.
    const RulesFile file("[profile]\nqsos = 5\nlogs = 4\nclock = \"correct\"\n");
    std::string problem;
    const std::optional<ContestRules> rules = read_rules(file.path(), problem);
    ASSERT_TRUE(rules) << problem;
    EXPECT_EQ(rules->matching.profile_qsos, 5);
    EXPECT_EQ(rules->matching.profile_logs, 4);
    EXPECT_EQ(rules->matching.clock, ClockRule::correct);
    // Built without any file, so these are the values that hold when a rules file has no [profile]
    // section.
    const ContestRules plain;
    EXPECT_EQ(plain.matching.profile_qsos, 3);
    EXPECT_EQ(plain.matching.profile_logs, 3);
    EXPECT_EQ(plain.matching.clock, ClockRule::lose);
}

TEST(ContestRules, WhatAFileMaySay) {
    struct Case {
        const char* text;
        // Without a start the case expects no period at all, and end is then not looked at.
        std::optional<long> start, end;
        int window;
        std::vector<BandRule> bands;
        std::vector<std::string> check_calls;
    };
    // In the second case the end 2026-05-03 is a date alone, so the period runs to 0000 on 4 May.
    // In the third, 16:00 at +02:00 becomes 1400, while 18:30 without an offset is taken as it
    // stands. The band key "70cm" reads as 432, and the check calls come out trimmed and in
    // capitals: "g4xyz " gives G4XYZ. A file that says nothing of the window gets 10. The last
    // case proves only that such categories are accepted, since the loop does not look at them.
    const Case cases[] = {
        {"", std::nullopt, std::nullopt, 10, {}, {}},
        // A date alone is the whole day; an offset is taken off.
        {"[period]\nstart = 2026-05-02\nend = 2026-05-03\n", minute("260502", "0000"), minute("260504", "0000"), 10,
         {}, {}},
        {"[period]\nstart = 2026-05-02T16:00:00+02:00\nend = 2026-05-02T18:30:00\n", minute("260502", "1400"),
         minute("260502", "1830"), 10, {}, {}},
        {"window = 5\n[bands]\n144 = 1\n\"70cm\" = 2\n1296 = 3\n", std::nullopt, std::nullopt, 5,
         {{144, 1}, {432, 2}, {1296, 3}}, {}},
        {"[check-logs]\ncalls = [\"g4xyz \", \" Pa/ON4ABC\"]\n", std::nullopt, std::nullopt, 10, {},
         {"G4XYZ", "PA/ON4ABC"}},
        // One section in a band table and a sum of bands (disjoint bands
        // may share it too); the older form beside the tables.
        {"[bands]\n144 = 1\n432 = 2\n[categories]\nSO = [\"SO\"]\n[categories.ALL]\nsections = [\"SO\", \"MB\"]\n"
         "total = \"sum\"\n[categories.LOW]\nsections = [\"MB\"]\nbands = [\"432\"]\n[categories.HIGH]\n"
         "sections = [\"MB\"]\nbands = [144]\n",
         std::nullopt, std::nullopt, 10, {{144, 1}, {432, 2}}, {}},
    };
    for (const Case& c : cases) {
        const RulesFile file(c.text);
        std::string problem;
        const std::optional<ContestRules> rules = read_rules(file.path(), problem);
        ASSERT_TRUE(rules) << c.text << problem;
        EXPECT_EQ(rules->matching.period.has_value(), c.start.has_value()) << c.text;
        // A period on one side only has already failed above. This guard keeps that failure from
        // dereferencing an empty optional, and the remaining fields are still compared.
        if (rules->matching.period && c.start) {
            EXPECT_EQ(rules->matching.period->begin, *c.start) << c.text;
            EXPECT_EQ(rules->matching.period->end, *c.end) << c.text;
        }
        EXPECT_EQ(rules->matching.window, c.window) << c.text;
        // Asserted rather than expected, because the loop below indexes both lists by the same n.
        // Bands are compared place by place, so their order counts as well.
        ASSERT_EQ(rules->bands.size(), c.bands.size()) << c.text;
        for (std::size_t n = 0; n < c.bands.size(); ++n) {
            EXPECT_EQ(rules->bands[n].band, c.bands[n].band) << c.text;
            EXPECT_EQ(rules->bands[n].multiplier, c.bands[n].multiplier) << c.text;
        }
        EXPECT_EQ(rules->check_calls, c.check_calls) << c.text;
    }
}

TEST(ContestRules, CategoriesTimeLimitsUniquesAndRankedCalls) {
    std::string problem;
    const std::optional<ContestRules> iaru = read_rules(shipped("iaru-r1-vhf.toml"), problem);
    ASSERT_TRUE(iaru) << problem;
    // A reference into iaru, which stays const and in scope to the end of the test, so it cannot
    // dangle.
    const Category& six = iaru->categories[2];
    ASSERT_TRUE(six.limit);
    // The limit is held in minutes, not in the hours a rules file writes: 360 is six hours.
    EXPECT_EQ(six.limit->minutes, 360);
    EXPECT_EQ(six.limit->periods, 2);
    EXPECT_EQ(six.limit->pause, 120);
    EXPECT_FALSE(six.limit->best);  // the first periods worked, as IARU rules count them
    // Vectors compare in order, so rearranging the sections in the shipped file fails here even
    // though the same names are there.
    EXPECT_EQ(six.sections, (std::vector<std::string>{"6H", "6 HOURS", "SINGLE 6H", "6HOURS"}));
    EXPECT_FALSE(iaru->categories[0].limit);

    const std::optional<ContestRules> national = read_rules(shipped("national-championship.toml"), problem);
    ASSERT_TRUE(national) << problem;
    ASSERT_EQ(national->categories.size(), 2u);
    EXPECT_EQ(national->categories[0].total, Total::band);
    EXPECT_EQ(national->categories[1].total, Total::sum);
    EXPECT_EQ(national->categories[1].bands, (std::vector<int>{144, 432, 1296}));
    EXPECT_EQ(national->ranked_calls, (std::vector<std::string>{"OK*", "OL*"}));
    EXPECT_TRUE(national->count_uniques);

    const std::optional<ContestRules> activity = read_rules(shipped("national-activity.toml"), problem);
    ASSERT_TRUE(activity) << problem;
    EXPECT_FALSE(activity->count_uniques);

    // The category's own period has to lie within the contest's. Here the contest runs from 0000
    // on 2 May to 0000 on 4 May, since its end is a date alone, and the evening from 1800 to 2200
    // on 2 May fits inside.
    const RulesFile own("[period]\nstart = 2026-05-02\nend = 2026-05-03\n[categories.EVENING]\nsections = [\"E\"]\n"
                        "[categories.EVENING.period]\nstart = 2026-05-02T18:00:00Z\nend = 2026-05-02T22:00:00Z\n");
    const std::optional<ContestRules> evening = read_rules(own.path(), problem);
    ASSERT_TRUE(evening) << problem;
    ASSERT_TRUE(evening->categories[0].period);
    EXPECT_EQ(evening->categories[0].period->begin, minute("260502", "1800"));
    EXPECT_EQ(evening->categories[0].period->end, minute("260502", "2200"));

    struct Match {
        const char* pattern;
        const char* call;
        bool matches;
    };
    // A star takes any run of characters, even none, so OK* matches OK and a lone star matches the
    // empty call. A question mark takes exactly one: in ?K1* against K1ABC it takes the K, and the
    // pattern's own K then meets the 1. The pattern must cover the whole call, which is why OK1ABC
    // does not match OK1ABCD. Parts between stars must come in order: in XBYAZ no B follows the A.
    const Match matches[] = {
        {"OK*", "OK1ABC", true}, {"OK*", "OK", true},          {"OK*", "DL/OK1ABC", false}, {"*/P", "OK1ABC/P", true},
        {"?K1*", "OK1A", true},  {"?K1*", "K1ABC", false},     {"OK1ABC", "OK1ABC", true},  {"OK1ABC", "OK1ABCD", false},
        {"*A*B*", "XAYBZ", true}, {"*A*B*", "XBYAZ", false},   {"*", "", true},
    };
    for (const Match& m : matches) EXPECT_EQ(call_matches(m.pattern, m.call), m.matches) << m.pattern << " " << m.call;
}

TEST(ContestRules, ABadFileIsRefusedAtItsLineAndColumn) {
    struct Case {
        const char* text;
        // Compared as the start of the message after the path. The unclosed string gives only its
        // line, since the column is the TOML library's to choose.
        const char* place;  // LINE:COLUMN
        const char* what;
    };
    // An unknown key is reported at the key, a bad value at the value: in "144 = 0" the 0 stands
    // in column 7. Something left out has no place of its own, so its table's header is named, as
    // 1:1 for a [period] without an end. A bad band is reported at its own element: in ["9cm",
    // "9"] the first is known and the second, in column 17, is refused. A PSect given twice is
    // reported at its list: "so" in MULTI gives column 9, where the bracket opens.
    const Case cases[] = {
        {"nmae = \"x\"\n", "1:1", "unknown key 'nmae'"},
        {"[period]\nbegin = 2026-05-02\nend = 2026-05-03\n", "2:1", "unknown key 'begin'"},
        {"[scoring]\nsquare = \"bonus\"\n", "2:1", "unknown key 'square'"},
        {"[period]\nstart = 2026-05-03T14:00:00Z\nend = 2026-05-02T14:00:00Z\n", "3:7", "ends before it starts"},
        {"[period]\nstart = 2026-05-02T14:00:00Z\n", "1:1", "needs both start and end"},
        {"[period]\nstart = \"2026-05-02 14:00\"\nend = 2026-05-03\n", "2:9", "expected a date and time"},
        {"[period]\nstart = 1999-05-02\nend = 2026-05-03\n", "2:9", "the years 2000 to 2099"},
        {"[period]\nstart = 2026-05-02T14:00:30Z\nend = 2026-05-03\n", "2:9", "whole minute"},
        {"[period]\nstart = 2026-02-30\nend = 2026-05-03\n", "2:19", "day"},  // no such day: toml++ says it
        {"[bands]\n9 = 1\n", "2:1", "band '9' is no band qrbtally knows"},
        {"[bands]\n144 = 0\n", "2:7", "from 1 to 1000"},
        {"[bands]\n144 = 1\n\"2m\" = 2\n", "3:1", "band '2m' is given twice"},
        {"window = 2000\n", "1:10", "from 0 to 1440"},
        {"identity = \"rsgb\"\n", "1:12", "expected one of 'iaru', 'distinct'"},
        {"serial = true\n", "1:10", "expected one of 'lose', 'note'"},
        {"locators = 4\n", "1:12", "expected one of 'four', 'six'"},
        {"reports = \"secret\"\n", "1:11", "expected one of 'public', 'private'"},
        {"[categories]\nSINGLE = [\"SO\"]\nMULTI = [\"MO\", \"so\"]\n", "3:9", "PSect 'SO' is also in category"},
        {"[categories]\nSINGLE = [\"CHECK\"]\n", "2:10", "PSect 'CHECK' is also in the check logs"},
        {"[categories]\nSINGLE = [\"Check-Log\"]\n", "2:10", "PSect 'CHECK-LOG' is also in the check logs"},
        {"name = \"x\n", "1:", ""},  // a TOML error, as toml++ words it
        {"bands = 3\n", "1:9", "expected a table"},
        // Categories as tables: a band the contest has not got, a time
        // limit out of range, a section two categories cannot both hold.
        {"[bands]\n144 = 1\n[categories.D]\nsections = [\"D\"]\nbands = [\"144\", \"432\"]\n", "5:17",
         "band 432 is no band of this contest's [bands]"},
        {"[categories.D]\nsections = [\"D\"]\nbands = [\"9cm\", \"9\"]\n", "3:17", "expected a band qrbtally knows"},
        {"[categories.D]\nsections = [\"D\"]\nbands = [144, \"2m\"]\n", "3:15", "a band given twice"},
        {"[categories.D]\nsections = [\"D\"]\ntotal = \"all\"\n", "3:9", "expected one of 'band', 'sum'"},
        {"[categories.D]\nbands = [\"144\"]\n", "1:1", "a category needs its sections"},
        {"[categories]\nD = []\n", "2:5", "a category no PSect enters"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 0\n", "3:9", "from 1 to 168"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 6\nperiods = 25\n", "4:11", "from 1 to 24"},
        {"[categories.6H]\nsections = [\"6H\"]\nperiods = 2\npause = 2\n", "1:1", "give hours too"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 6\nperiods = 2\n", "1:1", "needs the pause"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 6\npause = 2\n", "1:1", "give periods = 2 or more"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 6\ncounted = \"last\"\n", "4:11",
         "expected one of 'first', 'best'"},
        {"[categories.6H]\nsections = [\"6H\"]\ncounted = \"best\"\n", "1:1", "give hours too"},
        {"[categories.6H]\nsections = [\"6H\"]\nhours = 6\ncounted = \"best\"\n[scoring]\nsquares = \"bonus\"\n",
         "4:11", "counted = \"best\" sums the QSOs' points"},
        {"[period]\nstart = 2026-05-02T14:00:00Z\nend = 2026-05-03T14:00:00Z\n[categories.EVE]\nsections = [\"E\"]\n"
         "period = { start = 2026-05-02T18:00:00Z, end = 2026-05-03T18:00:00Z }\n",
         "6:10", "lies within the contest's [period]"},
        {"[categories]\nSO = [\"SO\"]\n[categories.ALL]\nsections = [\"SO\"]\n", "3:1",
         "PSect 'SO' is also in category 'SO', which ranks its bands alike"},
        {"[categories.SO]\nsections = [\"SO\"]\n[categories.6H]\nsections = [\"SO\"]\ntotal = \"sum\"\nhours = 6\n",
         "3:1", "whose period or hours differ"},
        {"uniques = \"some\"\n", "1:11", "expected one of 'count', 'none'"},
        {"[ranked]\ncalls = [\"OK*\", \"OK[1]*\"]\n", "2:17", "a call or a pattern of calls"},
        {"[profile]\nqsos = 1\n", "2:8", "expected a whole number of matched QSOs from 2 to 1000"},
        {"[profile]\nlogs = 1001\n", "2:8", "partner logs from 2 to 1000"},
        {"[profile]\nclock = \"shift\"\n", "2:9", "expected one of 'lose', 'correct'"},
        {"[profile]\nserials = 3\n", "2:1", "unknown key 'serials'"},
    };
    for (const Case& c : cases) {
        const RulesFile file(c.text);
        std::string problem;
        EXPECT_FALSE(read_rules(file.path(), problem)) << c.text;
        const std::string place = file.path() + ":" + c.place;
        EXPECT_EQ(problem.substr(0, place.size()), place) << c.text << problem;
        // An empty text is found in any string, so the case of the unclosed string passes whatever
        // words the TOML library uses.
        EXPECT_NE(problem.find(c.what), std::string::npos) << c.text << problem;
    }
    std::string problem;
    EXPECT_FALSE(read_rules("/nonexistent/rules.toml", problem));
    // The whole message is compared. Nothing was read, so it has no line or column, and it ends in
    // the system's own text for a missing file.
    EXPECT_EQ(problem, "/nonexistent/rules.toml: cannot be opened: No such file or directory");
}

// A rules file may come through a pipe (<(...), or "-" for standard input),
// read to its end and bounded as a file is; a FIFO or a device named is
// refused at once, never waited on or read for ever.
TEST(ContestRules, RulesComeFromAFileOrAPipeAndNothingIsWaitedOn) {
    const test::TempFolder folder("qrbrulesin");
    const std::string fifo = (folder.path() / "rules.toml").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer: an open would wait for one
    // Two MiB of one character that makes a single long TOML comment. As TOML it is valid, so only
    // its size can get it refused.
    const std::string large(2u << 20, '#');
    const struct {
        std::string path;
        std::string piped;  // what a pipe handed over holds, for "" the path as it is
        // Empty when the rules must be read. A text that begins with a colon gets the path put
        // before it at run time, because the number in /dev/fd/N is not known until the pipe
        // exists.
        std::string problem;
    } cases[] = {
        {fifo, "", fifo + ": is a FIFO, not a file (a pipe is read when handed over: - or <(...))"},
        {"/dev/zero", "", "/dev/zero: is a device, not a file"},
        {"/dev/null", "", "/dev/null: is a device, not a file"},
        {folder.path().string(), "", folder.path().string() + ": is a directory, not a file"},
        {"<(...)", "name = \"Pipe\"\n", ""},
        {"<(...)", "window = 5000\n", ":1:10: "},
        {"<(...)", large, ": is larger than any rules file"},
        {"-", "name = \"Standard input\"\n", ""},
        {"-", "window = 5000\n", "<stdin>:1:10: "},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        std::string problem;
        std::FILE* standard_input = nullptr;
        int ends[2] = {-1, -1};
        std::thread writer;
        if (!c.piped.empty()) {
            ASSERT_EQ(pipe(ends), 0);
            // The writer goes on while the rules are read: a pipe holds 64 KiB.
            writer = std::thread([&] {
                // A write to a pipe may take only part of what it is given, so the loop goes on
                // from where the last one stopped. An error ends it, and the close below is still
                // reached.
                for (std::size_t at = 0; at < c.piped.size();) {
                    const ssize_t n = write(ends[1], c.piped.data() + at, c.piped.size() - at);
                    if (n <= 0) break;
                    at += static_cast<std::size_t>(n);
                }
                // Closing the write end is what gives the reader its end of file. Without it, both
                // read_rules and the draining below would wait for ever.
                close(ends[1]);
            });
            // For "-" the stream takes over the descriptor, and fclose later closes both.
            // Otherwise the test keeps ends[0] itself and must close it. Either way a read end
            // stays open until the drain is done.
            if (path == "-") standard_input = fdopen(ends[0], "rb");
            else path = "/dev/fd/" + std::to_string(ends[0]);
        }
        // The third argument stands for standard input. The "-" cases hand over the pipe's stream
        // in its place, so the test never reads the real one.
        const std::optional<ContestRules> rules = read_rules(path, problem, standard_input ? standard_input : stdin);
        if (writer.joinable()) {
            // What the reading left is drained: a write to a pipe nobody
            // reads would end the tests by SIGPIPE.
            char rest[1 << 14];
            if (standard_input) {
                while (std::fread(rest, 1, sizeof rest, standard_input) > 0) {
                }
                std::fclose(standard_input);
            } else {
                while (read(ends[0], rest, sizeof rest) > 0) {
                }
                close(ends[0]);
            }
            // Joined only after draining, as a writer blocked on a full pipe would never return,
            // and before the checks below. A failed ASSERT leaves the function, and destroying a
            // thread that is still joinable ends the whole program. The writer also uses ends and
            // c by reference, so it must be done before they go.
            writer.join();
        }
        // Cut to 40 characters, or a failure in the large case would print two MiB.
        SCOPED_TRACE(c.path + " " + c.piped.substr(0, 40));
        if (c.problem.empty()) {
            ASSERT_TRUE(rules) << problem;
            // Looks for the name that was read in the text that was sent, so each case that
            // expects no problem must set a name in its piped text.
            EXPECT_NE(c.piped.find("name = \"" + rules->name + "\""), std::string::npos) << rules->name;
        } else {
            EXPECT_FALSE(rules);
            const std::string expected = c.problem[0] == ':' ? path + c.problem : c.problem;
            EXPECT_EQ(problem.substr(0, expected.size()), expected) << problem;
        }
    }
}

// Gives the empty string for 0 times. A dotted key needs one more part after it: 31 times "a." and
// then "a" makes 32 parts.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int n = 0; n < times; ++n) text += piece;
    return text;
}

// The TOML library reads nesting by recursion, without a limit: a file that
// nests deeper than any rules file is refused before it sees it, at the
// place where it goes too deep, and one as deep as the limit is read.
TEST(ContestRules, AFileNestedTooDeepIsRefusedBeforeItIsParsed) {
    // Depth adds up over all kinds of nesting, and the place is the character that opens level 33.
    // In the array case bracket n stands in column 4 + n, which gives 37. Inline tables take five
    // columns each, so the 33rd brace is in column 165. In the mixed case five brackets and braces
    // are open before the dotted key, and its 28th dot, in column 73, makes 33.
    struct Case {
        std::string text;
        const char* place;  // LINE:COLUMN
        const char* what;
    };
    // 31,000 parts ran the library out of stack; 33 levels are already too deep.
    const Case cases[] = {
        {"[" + repeated("a.", 31000) + "a]\n", "1:65", "a table header"},
        {"[[" + repeated("a.", 40) + "a]]\n", "1:66", "a table header"},
        {repeated("a.", 31000) + "a = 1\n", "1:66", "a dotted key"},
        {"x = " + repeated("[", 40000), "1:37", "an array"},
        {"x = " + repeated("{a = ", 20000), "1:165", "an inline table"},
        {"x = " + repeated("[\n", 40), "33:1", "an array"},
        {"x = [{a = [{b = [" + repeated("c.", 40) + "c = 1", "1:73", "a dotted key"},
        // Brackets and dots in strings and comments count for nothing.
        {"# [[[[[.....\nname = \"[[[{{{...\\\"[[[\"\nother = '''a\n" + repeated("[", 40) + "'''\n" +
             repeated("a.", 40),
         "5:66", "a dotted key"},
    };
    for (const Case& c : cases) {
        const RulesFile file(c.text);
        std::string problem;
        EXPECT_FALSE(read_rules(file.path(), problem)) << c.text.substr(0, 80);
        // Compared whole, not by its start. Several of these texts are also broken TOML, with
        // brackets never closed, so getting exactly this message shows that the depth was judged
        // before the library could complain.
        EXPECT_EQ(problem, file.path() + ":" + c.place + ": " + c.what +
                               " nested more than 32 deep (dotted parts, arrays and inline tables); no rules file "
                               "needs so many")
            << c.text.substr(0, 80);
    }
    // As deep as the limit: the library reads it, and the rules say what is wrong.
    const Case deep_enough[] = {
        {repeated("a.", 31) + "a = 1\n", "1:1", "unknown key 'a'"},
        {"[" + repeated("a.", 30) + "a]\n", "1:2", "unknown key 'a'"},
        {"name = " + repeated("[", 32) + repeated("]", 32) + "\n", "1:8", "expected a text"},
        {"name = \"" + repeated("[{.", 1000) + "\"\n# " + repeated("[{.", 1000) + "\nwindow = 1441\n", "3:10",
         "from 0 to 1440"},
    };
    // These files are refused as well, but for what they say and not for their depth, which proves
    // that they got past the depth check. Thirty-two brackets are parsed and then found not to be
    // a text, and the brackets inside the string and the comment leave 1441 as the only thing
    // wrong.
    for (const Case& c : deep_enough) {
        const RulesFile file(c.text);
        std::string problem;
        EXPECT_FALSE(read_rules(file.path(), problem));
        // The colon and space close the place, so that 1:1 cannot pass for 1:12.
        const std::string place = file.path() + ":" + c.place + ": ";
        EXPECT_EQ(problem.substr(0, place.size()), place) << c.text.substr(0, 80) << problem;
        EXPECT_NE(problem.find(c.what), std::string::npos) << c.text.substr(0, 80) << problem;
    }
}

}  // namespace

}  // namespace qrb::crosscheck
