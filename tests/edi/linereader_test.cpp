#include "edi/linereader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Lines {
    std::vector<std::string> lines;
    std::vector<long> cutat;  // numbers of the lines cut at the limit
    LineReader::Got ending;
};

Lines readall(std::string text, LineLimits limits = {}) {
    std::FILE* in = text.empty() ? std::fopen("/dev/null", "rb") : fmemopen(text.data(), text.size(), "rb");
    LineReader reader(in, limits);
    Lines result;
    std::string line;
    while ((result.ending = reader.next(line)) == LineReader::Got::line) {
        EXPECT_EQ(reader.number(), static_cast<long>(result.lines.size() + 1));
        result.lines.push_back(line);
        if (reader.cut()) result.cutat.push_back(reader.number());
    }
    std::fclose(in);
    return result;
}

using V = std::vector<std::string>;

TEST(LineReader, EveryLineEndAndNoneAtTheEnd) {
    struct Case {
        std::string text;
        V lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\rb\n\n", {"a", "", "b", ""}},
        {"\xEF\xBB\xBFG4ABC JO01AA\n", {"G4ABC JO01AA"}},
        {"x\xEF\xBB\xBF\n", {"x\xEF\xBB\xBF"}},  // a mark not at the start is text
        {"", {}},
        {"\n", {""}},
        {"\r", {""}},
    };
    for (const Case& c : cases) {
        const Lines got = readall(c.text);
        EXPECT_EQ(got.lines, c.lines) << c.text;
        EXPECT_EQ(got.ending, LineReader::Got::end) << c.text;
    }
}

TEST(LineReader, ACrLfSplitAcrossTwoReadsIsOneLineEnd) {
    // The reading buffer holds 65536 bytes: put the CR last in it.
    std::string text(65535, 'x');
    text += "\r\nnext\n";
    const Lines got = readall(text, {1 << 17, 1 << 20});
    ASSERT_EQ(got.lines.size(), 2u);
    EXPECT_EQ(got.lines[0].size(), 65535u);
    EXPECT_EQ(got.lines[1], "next");
}

TEST(LineReader, ALongLineIsCutAndSaidSo) {
    const Lines got = readall("short\n" + std::string(100, 'y') + "\nafter\n", {10, 1 << 20});
    EXPECT_EQ(got.lines, (V{"short", std::string(10, 'y'), "after"}));
    EXPECT_EQ(got.cutat, std::vector<long>{2});
    EXPECT_EQ(got.ending, LineReader::Got::end);
}

TEST(LineReader, BinaryAndEndlessInputsStop) {
    EXPECT_EQ(readall(std::string("G4ABC\0JO01AA\n", 13)).ending, LineReader::Got::binary);
    EXPECT_EQ(readall(std::string(1000, 'z'), {10, 500}).ending, LineReader::Got::toolarge);
    EXPECT_EQ(readall("\x01\x02\x03\x04G4ABC JO01AA\n\x05\x06").ending, LineReader::Got::binary);
    // A control byte here and there is text, and so is a DOS end of file.
    EXPECT_EQ(readall("G4\x1b[2JABC JO01AA\nM0AAA IO91QE\n\x1a").ending, LineReader::Got::end);

    // /dev/zero never ends: the first NUL ends the reading.
    std::FILE* zero = std::fopen("/dev/zero", "rb");
    ASSERT_NE(zero, nullptr);
    LineReader reader(zero);
    std::string line;
    EXPECT_EQ(reader.next(line), LineReader::Got::binary);
    EXPECT_EQ(whystopped(reader, LineReader::Got::binary), "not a text file: it holds NUL bytes or many other control bytes");
    std::fclose(zero);
}

TEST(LineReader, ADirectoryIsRefused) {
    std::string why;
    EXPECT_EQ(openinput("/tmp", why), nullptr);
    EXPECT_EQ(why, "is a directory, not a log");
    EXPECT_EQ(openinput("/nonexistent/log.edi", why), nullptr);
    EXPECT_EQ(why, "cannot be opened: No such file or directory");
    EXPECT_EQ(openinput("-", why), stdin);
}

}  // namespace
