// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programoptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrb::app {

namespace {

// What one parse gave: problem is the returned text, "" when the words were accepted, and options
// is what the parser filled in.
struct Parsed {
    std::string problem;
    ProgramOptions options;
};

// Runs the parser on words alone, with no program name in front. The words are taken by value
// because argv points into their writable buffers, which have to live until the call returns.
Parsed parse(std::vector<std::string> words, const char* env_printer = nullptr, const char* env_timeout = nullptr) {
    std::vector<char*> argv;
    argv.reserve(words.size());
    for (std::string& word : words) argv.push_back(word.data());
    Parsed run;
    run.problem =
        parse_program_options(static_cast<int>(argv.size()), argv.data(), env_printer, env_timeout, run.options);
    return run;
}

// An option wins over the environment value, which wins over the default: --printer-timeout=1
// against "30" in the environment gives 1, and "30" alone gives 30. 3600 is the upper end of the
// range and is accepted.
TEST(ProgramOptions, ThePrinterAndItsTimeLimitFromOptionsOverTheEnvironment) {
    const struct {
        std::vector<std::string> words;
        const char* env_printer;
        const char* env_timeout;
        std::string printer;
        int seconds;
    } cases[] = {
        {{}, nullptr, nullptr, "qrbtally-print.txt", 10},
        {{}, "/dev/usb/lp0", "30", "/dev/usb/lp0", 30},
        {{}, "", "", "qrbtally-print.txt", 10},  // set but empty: the defaults
        {{"--printer", "|lp -d laser"}, "/dev/usb/lp0", nullptr, "|lp -d laser", 10},
        {{"--printer=out.txt", "--printer-timeout=1"}, nullptr, "30", "out.txt", 1},
        {{"--printer-timeout", "3600"}, nullptr, nullptr, "qrbtally-print.txt", 3600},
        {{"--printer=-x"}, nullptr, nullptr, "-x", 10},  // a target that looks like an option
    };
    for (const auto& c : cases) {
        const Parsed run = parse(c.words, c.env_printer, c.env_timeout);
        EXPECT_EQ(run.problem, "") << c.printer;
        EXPECT_EQ(run.options.printer, c.printer);
        EXPECT_EQ(run.options.printer_seconds, c.seconds) << c.printer;
    }
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
}

// The whole message is compared, so a changed wording has to be changed here too. A bad
// environment value is refused even when an option gives a good one: "-1" is reported although
// --printer-timeout 5 stands on the command line. As a separate word "-x" is no printer target,
// while --printer=-x above is one. The escape byte of the last case comes back as the four
// characters \x1B.
TEST(ProgramOptions, AnythingElseIsOneLineThatSaysWhat) {
    const struct {
        std::vector<std::string> words;
        const char* env_timeout;
        std::string problem;
    } cases[] = {
        {{"--printer-timeout", "0"}, nullptr, "--printer-timeout wants whole seconds from 1 to 3600"},
        {{"--printer-timeout=3601"}, nullptr, "--printer-timeout wants whole seconds from 1 to 3600"},
        {{"--printer-timeout", "5s"}, nullptr, "--printer-timeout wants whole seconds from 1 to 3600"},
        {{}, "ten", "QRBTALLY_PRINTER_TIMEOUT wants whole seconds from 1 to 3600"},
        {{"--printer-timeout", "5"}, "-1", "QRBTALLY_PRINTER_TIMEOUT wants whole seconds from 1 to 3600"},
        {{"--printer"}, nullptr, "--printer needs a file, a device or '|command'"},
        {{"--printer="}, nullptr, "--printer needs a file, a device or '|command'"},
        {{"--printer", "-x"}, nullptr, "--printer needs a file, a device or '|command'"},
        {{"--printer-timeout", "-h"}, nullptr, "--printer-timeout needs whole seconds"},
        {{"--version=2"}, nullptr, "--version takes no value"},
        {{"--bogus"}, nullptr, "unknown option '--bogus'"},
        {{"lpt1\x1b"}, nullptr, "unexpected word 'lpt1\\x1B'"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.words, nullptr, c.env_timeout).problem, c.problem);
}

}  // namespace

}  // namespace qrb::app
