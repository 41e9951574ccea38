// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/printable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qrb::text {

namespace {

// Checks that control and non-ASCII bytes come out as \x and two upper-case hex digits, so that
// text from a log cannot steer the terminal. The plain form escapes line ends too, the form for
// lines keeps them, and report_line is checked through a stream in memory.
TEST(Printable, EveryByteOutsidePrintableAsciiIsEscaped) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"G4ABC JO01AA ~", "G4ABC JO01AA ~"},
        {"G4\x1b[2JABC", "G4\\x1B[2JABC"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
        {"\x7f\x80\xff", "\\x7F\\x80\\xFF"},
        {"D\xc3\xa9j\xc3\xa0", "D\\xC3\\xA9j\\xC3\\xA0"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown);
    // Lines for a terminal keep their ends and form feeds, nothing else.
    EXPECT_EQ(printable_lines(std::string("G4\x9b\t\x7f\0\r\n\f", 9)), "G4\\x9B\\x09\\x7F\\x00\r\n\f");
}

TEST(Printable, ReportLineNamesFileAndLine) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    report_line(err, "log.edi", 12, "callsign 'G4\x1b' is odd");
    report_line(err, "bad\nname", 0, "is a directory");
    // Closing flushes the stream and settles text and size, so it comes before they are read; the
    // buffer stays ours to free.
    std::fclose(err);
    EXPECT_EQ(std::string(text, size), "log.edi:12: callsign 'G4\\x1B' is odd\nbad\\x0Aname: is a directory\n");
    std::free(text);
}

}  // namespace

}  // namespace qrb::text
