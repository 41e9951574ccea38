// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/qrb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/commandrun.h"

namespace qrb::cli {

namespace {

using QrbRun = test::CommandRun;

// Runs the command in-process with the given words and standard input.
QrbRun qrb(std::vector<std::string> words, const std::string& input = "") {
    // The input is empty unless given, so a test that passes "-" must also pass the lines to read.
    return test::run_command(qrb_command, std::move(words), input);
}

// The row holds both locators, the latitude and longitude of each, the exact distance and bearing,
// then the shown kilometres, degrees and points. The shown distance is cut and the bearing
// rounded: 56.8134346 gives 56, while 86.9655075 in a later test gives 87.
TEST(QrbCommand, TsvRowHoldsTheStoredValuesAndTheShownOnes) {
    const QrbRun run = qrb({"IO91WM", "JO01AA", "--tsv"});
    EXPECT_EQ(run.status, 0);
    // Coordinates are the middle of the small square. For IO91WM the longitude is -20 + 18 + 22 *
    // 5/60 = -0.1667 at the west edge, and half of 5/60 more makes -0.125. The nine digits show
    // single precision, so 1/24 appears as 0.0416666679.
    EXPECT_EQ(run.out,
              "IO91WM\tJO01AA\t51.5208321\t-0.125\t51.0208321\t0.0416666679\t56.8134346\t168.071564\t56\t168\t3\n");
    EXPECT_EQ(run.err, "");
    // Lower case is upper-cased first; the antipodal pair clamps.
    EXPECT_EQ(qrb({"--tsv", "jo01aa", "ad08ax", "--per-km"}).out,
              "JO01AA\tAD08AX\t51.0208321\t0.0416666679\t-51.0208321\t-179.958328\t20012.8867\t269.982727\t20012\t270"
              "\t20012\n");
}

TEST(QrbCommand, HumanLineFollowsTheChosenRule) {
    // The same 1651 km gives 25 points on 50 MHz and 67 on 144 MHz, which is also the band when
    // none is given.
    EXPECT_EQ(qrb({"io91wm", "kn05aa", "--band", "50"}).out,
              "IO91WM to KN05AA: 1651 km, bearing 108 degrees, 25 points (RSGB bands, 50 MHz)\n");
    EXPECT_EQ(qrb({"IO91WM", "KN05AA"}).out,
              "IO91WM to KN05AA: 1651 km, bearing 108 degrees, 67 points (RSGB bands, 144 MHz)\n");
    // Options may stand before the locators. Per km the points equal the shown kilometres, and the
    // band is only named.
    EXPECT_EQ(qrb({"--per-km", "--band=432", "IO91WM", "IO91WN"}).out,
              "IO91WM to IO91WN: 4 km, bearing 340 degrees, 4 points (per km, 432 MHz)\n");
    // No distance still earns a point, and the word is then "point", not "points".
    EXPECT_EQ(qrb({"IO91WM", "IO91WM"}).out,
              "IO91WM to IO91WM: 0 km, bearing 0 degrees, 1 point (RSGB bands, 144 MHz)\n");
}

TEST(QrbCommand, StandardInputScoresEveryGoodLineAndReportsTheBadOnes) {
    // Bad lines do not stop the reading: the good ones are still scored, and the status is 2 at
    // the end. The blank third line is passed over without a message but counted, so the lines
    // after it keep their true numbers.
    const QrbRun run = qrb({"--tsv", "-"},
                        "IO91WM JO01AA\n"
                        "io91wm io9awm\n"
                        "\n"
                        "  IO81XX\tJO22AA  \r\n"
                        "IO91WM\n"
                        "IO91WM JO01AA KN05AA\n"
                        "IO91WM KN05A\n"
                        "JO22AA IO81XX");  // no line end at the end
    EXPECT_EQ(run.status, 2);
    // The last two rows are the same path in both directions. Distance and points agree, but the
    // bearings, 87 and 272, are not 180 degrees apart, because the direction along a great circle
    // changes on the way.
    EXPECT_EQ(
        run.out,
        "IO91WM\tJO01AA\t51.5208321\t-0.125\t51.0208321\t0.0416666679\t56.8134346\t168.071564\t56\t168\t3\n"
        "IO81XX\tJO22AA\t51.9791679\t-2.04166675\t52.0208321\t4.04166651\t416.382782\t86.9655075\t416\t87\t17\n"
        "JO22AA\tIO81XX\t52.0208321\t4.04166651\t51.9791679\t-2.04166675\t416.382782\t271.760986\t416\t272\t17\n");
    // The whole error text is compared, so a bad line in the input must not bring the hint about
    // --help that bad words on the command line get.
    EXPECT_EQ(run.err,
              "qrbtally qrb: line 2: locator 'io9awm' has 'A' at position 4 (allowed there: 0 to 9)\n"
              "qrbtally qrb: line 5: only one locator: give HOME and OTHER\n"
              "qrbtally qrb: line 6: more than two words: give HOME and OTHER\n"
              "qrbtally qrb: line 7: locator 'KN05A' is not six characters (it has 5)\n");
    EXPECT_EQ(qrb({"-"}, "IO91WM JO01AA\n").out,
              "IO91WM to JO01AA: 56 km, bearing 168 degrees, 3 points (RSGB bands, 144 MHz)\n");
    EXPECT_EQ(qrb({"-"}, "IO91WM JO01AA\n").status, 0);
}

TEST(QrbCommand, BadWordsGetAMessageAndStatusTwo) {
    struct Case { std::vector<std::string> words; const char* message; };
    // The locator with a control character is written as two literals because a hex escape takes
    // every hex digit after it: "\x01A" would be the single character 0x1A. A missing --band value
    // and an unknown one have different messages, and "--band=-h" belongs to the second kind.
    const Case cases[] = {
        {{"IO91WM", "JO01A"}, "qrbtally qrb: locator 'JO01A' is not six characters (it has 5)\n"},
        {{"IO91WM", "JO01AAA"}, "qrbtally qrb: locator 'JO01AAA' is not six characters (it has 7)\n"},
        {{"SO91WM", "JO01AA"}, "qrbtally qrb: locator 'SO91WM' has 'S' at position 1 (allowed there: A to R)\n"},
        {{"IO91WM", "JO01AY"}, "qrbtally qrb: locator 'JO01AY' has 'Y' at position 6 (allowed there: A to X)\n"},
        {{"IO91WM",
          "JO01\x01"
          "A"},
         "qrbtally qrb: locator 'JO01\\x01A' has '\\x01' at position 5 (allowed there: A to X)\n"},
        {{"IO91WM", "JO01AA", "--band", "145"}, "qrbtally qrb: unknown band '145': give 50, 70, 144, 432 or 1296\n"},
        {{"IO91WM", "JO01AA", "--band=2m"}, "qrbtally qrb: unknown band '2m': give 50, 70, 144, 432 or 1296\n"},
        {{"IO91WM", "JO01AA", "--band"}, "qrbtally qrb: --band needs a value in MHz (50, 70, 144, 432 or 1296)\n"},
        {{"IO91WM", "JO01AA", "--km"}, "qrbtally qrb: unknown option '--km'\n"},
        {{"IO91WM"}, "qrbtally qrb: give two locators, HOME and OTHER, or '-' to read pairs\n"},
        {{}, "qrbtally qrb: give two locators, HOME and OTHER, or '-' to read pairs\n"},
        {{"IO91WM", "JO01AA", "KN05AA"}, "qrbtally qrb: give two locators, HOME and OTHER, or '-' to read pairs\n"},
        {{"IO91WM", "JO01AA", "--band", "144x"}, "qrbtally qrb: unknown band '144x': give 50, 70, 144, 432 or 1296\n"},
        {{"IO91WM", "JO01AA", "--band", "--tsv"},
         "qrbtally qrb: --band needs a value in MHz (50, 70, 144, 432 or 1296)\n"},
        {{"IO91WM", "JO01AA", "--band", "-h"},
         "qrbtally qrb: --band needs a value in MHz (50, 70, 144, 432 or 1296)\n"},
        {{"IO91WM", "JO01AA", "--band=-h"}, "qrbtally qrb: unknown band '-h': give 50, 70, 144, 432 or 1296\n"},
        {{"IO91WM", "JO01AA", "--tsv=yes"}, "qrbtally qrb: --tsv takes no value\n"},
        {{"--", "--tsv", "JO01AA"}, "qrbtally qrb: locator '--tsv' is not six characters (it has 5)\n"},
    };
    for (const auto& c : cases) {
        const QrbRun run = qrb(c.words);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Takes the first line with its line end. Without a line end, npos + 1 wraps to 0 and the
        // result is empty, so the comparison fails.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.message);
        // Wrong options and a wrong number of words must be followed by the hint and nothing else.
        // For a bad locator only the first line is checked.
        if (run.err.find("locator '") == std::string::npos) {
            EXPECT_EQ(run.err.substr(run.err.find('\n') + 1), "Try 'qrbtally qrb --help'.\n");
        }
    }
    // "--" ends the options; a locator may then look like one.
    EXPECT_EQ(qrb({"--per-km", "--", "IO91WM", "IO91WN"}).out,
              "IO91WM to IO91WN: 4 km, bearing 340 degrees, 4 points (per km, 144 MHz)\n");
}

TEST(QrbCommand, HelpPrintsTheUsage) {
    const QrbRun run = qrb({"--help"});
    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 can match only at the very start, so the usage must be
    // the first thing printed.
    EXPECT_EQ(run.out.rfind("Usage: qrbtally qrb HOME OTHER", 0), 0u);
    EXPECT_NE(run.out.find("--per-km"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

TEST(QrbCommand, StandardInputThatCannotBeReadIsAnError) {
    std::FILE* directory = std::fopen("/", "r");  // opens, but every read fails (EISDIR)
    ASSERT_NE(directory, nullptr);
    char* err_text = nullptr;
    std::size_t err_size = 0;
    std::FILE* out = std::tmpfile();
    std::FILE* err = open_memstream(&err_text, &err_size);
    std::string dash = "-";
    // The array holds only the command's own words, without a program name, so the count passed is
    // 1.
    char* argv[] = {dash.data()};
    EXPECT_EQ(qrb_command(1, argv, directory, out, err), 2);
    std::fclose(directory);
    std::fclose(out);
    // Closed before the text is read, since a memory stream sets its pointer and size only on a
    // flush or close. The buffer stays with the caller, who frees it.
    std::fclose(err);
    EXPECT_NE(std::string(err_text, err_size).find("qrbtally qrb: cannot read standard input"), std::string::npos);
    std::free(err_text);
}

TEST(QrbCommand, OutputThatCannotBeWrittenIsAFailureWithItsReason) {
    // One pair and a stream of pairs (written through its own buffer).
    const std::vector<std::vector<std::string>> forms = {{"IO91WM", "JO01AA"}, {"-"}};
    for (const std::vector<std::string>& form : forms) {
        // The device opens normally and refuses the data only when it is written out, so the
        // failure may come as late as the final flush.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        // The 14 bytes are the line with its line end, without the closing zero. The stream is
        // opened for reading only, so the literal behind the cast is not written to. Each form
        // gets a new one, as reading uses it up.
        std::FILE* in = fmemopen(const_cast<char*>("IO91WM JO01AA\n"), 14, "r");
        char* err_text = nullptr;
        std::size_t err_size = 0;
        std::FILE* err = open_memstream(&err_text, &err_size);
        std::vector<std::string> words = form;
        std::vector<char*> argv(words.size());
        // The pointers lead into the strings of words, which must stay alive and unchanged until
        // the command returns.
        for (std::size_t n = 0; n < words.size(); ++n) argv[n] = words[n].data();
        // Status 1 means that the output failed, as distinct from the 2 given for bad words or
        // unreadable input.
        EXPECT_EQ(qrb_command(static_cast<int>(argv.size()), argv.data(), in, full, err), 1) << form[0];
        std::fclose(full);
        std::fclose(in);
        std::fclose(err);
        EXPECT_EQ(std::string(err_text, err_size), "qrbtally qrb: cannot write the output: No space left on device\n")
            << form[0];
        std::free(err_text);
    }
}

}  // namespace

}  // namespace qrb::cli
