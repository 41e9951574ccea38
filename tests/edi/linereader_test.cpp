// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/linereader.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace qrb::edi {

namespace {

// The limits the pair stream reads with: long lines, no cap, a NUL ends it.
const LineLimits stream_limits{1 << 18, LineLimits::no_total_cap, NotText::nul};

struct Lines {
    std::vector<std::string> lines;
    std::vector<long> cut_at;  // numbers of the lines cut at the limit
    std::vector<std::size_t> cut_lengths;
    LineReader::Got ending;
    long stopped_in = 0;  // the line the reading stopped in when it ended short
};

std::FILE* memory_file(std::string& text) {
    return text.empty() ? std::fopen("/dev/null", "rb") : fmemopen(text.data(), text.size(), "rb");
}

Lines read_all(std::string text, LineLimits limits = {}) {
    std::FILE* in = memory_file(text);
    LineReader reader(in, limits);
    Lines result;
    std::string_view line;
    while ((result.ending = reader.next(line)) == LineReader::Got::line) {
        EXPECT_EQ(reader.number(), static_cast<long>(result.lines.size() + 1));
        result.lines.emplace_back(line);
        if (reader.cut()) {
            result.cut_at.push_back(reader.number());
            result.cut_lengths.push_back(reader.cut_length());
        }
    }
    if (result.ending != LineReader::Got::end) result.stopped_in = reader.number() + 1;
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
        {"\xEF\xBB\xBF\r\n", {""}},
        {"\xEF\xBB\xBF", {}},
        {"x\xEF\xBB\xBF\n", {"x\xEF\xBB\xBF"}},  // a mark not at the start is text
        {"", {}},
        {"\n", {""}},
        {"\r", {""}},
    };
    // Every command reads them alike.
    for (const LineLimits& limits : {LineLimits{}, stream_limits}) {
        for (const Case& c : cases) {
            const Lines got = read_all(c.text, limits);
            EXPECT_EQ(got.lines, c.lines) << c.text;
            EXPECT_EQ(got.ending, LineReader::Got::end) << c.text;
        }
    }
}

// Line ends at every place around the end of the first block, so that a
// line, its CR and its LF fall on either side of it in turn: a short line,
// and one at the limit, which must be read whole.
TEST(LineReader, LineEndsAcrossTheEndOfABlock) {
    for (const LineLimits& limits : {LineLimits{}, stream_limits}) {
        std::FILE* empty = std::fopen("/dev/null", "rb");
        const std::size_t block = LineReader(empty, limits).block_bytes();
        std::fclose(empty);
        for (const std::size_t size : {std::size_t{150}, limits.line_bytes}) {
            // Lines of 100 bytes, and one of the rest, before it.
            const std::size_t first = block - size > 3 ? block - size - 3 : 0;
            for (std::size_t lead = first; lead < block - size + 3; ++lead) {
                std::string start;
                while (start.size() + 100 <= lead) start += std::string(99, 'f') + "\n";
                const std::size_t lead_lines = start.size() / 100 + (start.size() < lead);
                if (start.size() < lead) start += std::string(lead - start.size() - 1, 'f') + "\n";
                for (const char* end : {"\n", "\r\n", "\r"}) {
                    SCOPED_TRACE("line of " + std::to_string(size) + " after " + std::to_string(lead) +
                                 " bytes, ends " + std::to_string(std::string(end).size()));
                    const Lines got = read_all(start + std::string(size, 'y') + end + "next" + end + "last", limits);
                    ASSERT_EQ(got.lines.size(), lead_lines + 3);
                    EXPECT_EQ(got.lines[lead_lines], std::string(size, 'y'));
                    EXPECT_EQ(got.lines[lead_lines + 1], "next");
                    EXPECT_EQ(got.lines.back(), "last");
                    EXPECT_TRUE(got.cut_at.empty());
                }
            }
        }
    }
}

// A line at the limit is read; one byte more and it is cut, said so with
// its full length, and the reading goes on after it; a line longer than
// the whole buffer is no different.
TEST(LineReader, ALongLineIsCutAndSaidSo) {
    const Lines got = read_all("short\n" + std::string(100, 'y') + "\nafter\n", {10, 1 << 20});
    EXPECT_EQ(got.lines, (V{"short", std::string(10, 'y'), "after"}));
    EXPECT_EQ(got.cut_at, std::vector<long>{2});
    EXPECT_EQ(got.ending, LineReader::Got::end);

    struct Case {
        LineLimits limits;
        std::size_t size;
        const char* end;
        bool cut;
    } cases[] = {
        {{}, 4096, "\n", false},
        {{}, 4096, "\r", false},
        {{}, 4097, "\r\n", true},
        {{}, 200000, "\n", true},
        {{}, 5000, "", true},  // the last line, with no line end
        {stream_limits, 1 << 18, "\n", false},
        {stream_limits, 1 << 18, "\r\n", false},
        {stream_limits, (1 << 18) + 1, "\n", true},
        {stream_limits, (1 << 18) + 1, "\r", true},
        {stream_limits, 3 << 18, "\n", true},
        {stream_limits, 3 << 18, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limits.line_bytes));
        std::string line(c.size, 'z');
        for (std::size_t n = 0; n < c.size; n += 997) line[n] = 'a';
        const bool last = std::string(c.end).empty();
        const Lines read = read_all("first\r\n" + line + c.end + (last ? "" : "after"), c.limits);
        ASSERT_EQ(read.lines.size(), last ? 2u : 3u);
        EXPECT_EQ(read.lines[0], "first");
        EXPECT_EQ(read.lines[1], c.cut ? line.substr(0, c.limits.line_bytes) : line);
        EXPECT_EQ(read.cut_at, c.cut ? std::vector<long>{2} : std::vector<long>{});
        EXPECT_EQ(read.cut_lengths, c.cut ? std::vector<std::size_t>{c.size} : std::vector<std::size_t>{});
        if (!last) {
            EXPECT_EQ(read.lines[2], "after");
        }
        EXPECT_EQ(read.ending, LineReader::Got::end);
    }
}

TEST(LineReader, BinaryAndEndlessInputsStop) {
    EXPECT_EQ(read_all(std::string("G4ABC\0JO01AA\n", 13)).ending, LineReader::Got::binary);
    EXPECT_EQ(read_all(std::string(1000, 'z'), {10, 500}).ending, LineReader::Got::too_large);
    EXPECT_EQ(read_all("\x01\x02\x03\x04G4ABC JO01AA\n\x05\x06").ending, LineReader::Got::binary);
    // A control byte here and there is text, and so is a DOS end of file.
    EXPECT_EQ(read_all("G4\x1b[2JABC JO01AA\nM0AAA IO91QE\n\x1a").ending, LineReader::Got::end);

    // /dev/zero never ends: the first NUL ends the reading.
    for (const LineLimits& limits : {LineLimits{}, stream_limits}) {
        std::FILE* zero = std::fopen("/dev/zero", "rb");
        ASSERT_NE(zero, nullptr);
        LineReader reader(zero, limits);
        std::string_view line;
        EXPECT_EQ(reader.next(line), LineReader::Got::binary);
        EXPECT_EQ(reader.number(), 0);
        std::fclose(zero);
    }
}

// Where the reading stops: the lines before the first NUL, or before the
// cap on the whole input, are handed over; the one it falls in is not.
TEST(LineReader, TheLinesBeforeWhatStopsTheReading) {
    struct Case {
        std::string text;
        LineLimits limits;
        V lines;
        LineReader::Got ending;
        long stopped_in;
        const char* why;
    } cases[] = {
        {std::string("ab\ncd\r\ne\0f\ng\n", 13),
         stream_limits,
         {"ab", "cd"},
         LineReader::Got::binary,
         3,
         "not a text file: it holds a NUL byte"},
        {std::string("ab\n\0", 4),
         stream_limits,
         {"ab"},
         LineReader::Got::binary,
         2,
         "not a text file: it holds a NUL byte"},
        {std::string("\0", 1),
         {},
         {},
         LineReader::Got::binary,
         1,
         "not a text file: it holds NUL bytes or many other control bytes"},
        // A start of control bytes is text to a reader that asks for NULs only.
        {"\x01\x02\x03\x04\n\x05\x06\n", stream_limits, {"\x01\x02\x03\x04", "\x05\x06"}, LineReader::Got::end, 0, ""},
        {"\x01\x02\x03\x04\n\x05\x06\n",
         {},
         {},
         LineReader::Got::binary,
         1,
         "not a text file: it holds NUL bytes or many other control bytes"},
        // The cap counts every byte: as many as it allows are read, one more is too many.
        {"abc\r\ndef\r\n", {10, 10}, {"abc", "def"}, LineReader::Got::end, 0, ""},
        {"abc\r\ndef\r\ng",
         {10, 10},
         {"abc", "def"},
         LineReader::Got::too_large,
         3,
         "larger than any log; the rest is not read"},
        {"abc\r\ndefgh\r\n",
         {10, 10},
         {"abc"},
         LineReader::Got::too_large,
         2,
         "larger than any log; the rest is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        std::FILE* in = memory_file(text);
        LineReader reader(in, c.limits);
        V lines;
        std::string_view line;
        LineReader::Got got;
        while ((got = reader.next(line)) == LineReader::Got::line) lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(got, c.ending);
        EXPECT_EQ(got == LineReader::Got::end ? 0 : reader.number() + 1, c.stopped_in);
        EXPECT_EQ(why_stopped(reader, got), c.why);
        // It stays stopped.
        EXPECT_EQ(reader.next(line), got);
        std::fclose(in);
    }
}

TEST(LineReader, NoCapReadsPastTheLargestLog) {
    std::string text;
    const std::string line = "IO91WM JO01AA\n";
    while (text.size() <= (16u << 20)) text += line;
    const Lines got = read_all(text, stream_limits);
    EXPECT_EQ(got.ending, LineReader::Got::end);
    EXPECT_EQ(got.lines.size(), text.size() / line.size());
    EXPECT_EQ(read_all(text).ending, LineReader::Got::too_large);
}

// A caller that takes common lines straight from the block sees none of the
// bytes from where the reading stops, and the lines it takes are counted.
TEST(LineReader, LinesTakenFromTheBlock) {
    std::string text("\xEF\xBB\xBF" "ab\ncd\r\nef\0gh\n", 16);
    std::FILE* in = memory_file(text);
    LineReader reader(in, stream_limits);
    std::string_view line;
    ASSERT_EQ(reader.next(line), LineReader::Got::line);
    EXPECT_EQ(line, "ab");
    EXPECT_EQ(reader.unread(), "cd\r\nef");
    reader.taken(4, 1);
    EXPECT_EQ(reader.number(), 2);
    EXPECT_EQ(reader.unread(), "ef");
    EXPECT_EQ(reader.next(line), LineReader::Got::binary);
    EXPECT_EQ(reader.number() + 1, 3);
    std::fclose(in);
}

// A file named is read, and a pipe handed over; what would wait (a FIFO
// made in a folder) or never end (a device), a socket, a directory and a
// link to nothing are refused before they are opened, each named as what
// it is. In a folder a pipe is no log either.
TEST(OpenInput, ReadsFilesAndHandedPipesAndNeverWaitsOnAnythingElse) {
    const test::TempFolder folder("qrbopen");
    const std::string dir = folder.path().string();
    std::FILE* made = std::fopen((dir + "/log.edi").c_str(), "wb");
    ASSERT_NE(made, nullptr);
    std::fputs("[REG1TEST;1]\n", made);
    std::fclose(made);
    ASSERT_EQ(mkfifo((dir + "/fifo.edi").c_str(), 0600), 0);  // no writer: a plain open would wait
    ASSERT_EQ(symlink((dir + "/gone.edi").c_str(), (dir + "/dangling.edi").c_str()), 0);
    const int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket_fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = dir + "/socket.edi";
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    ASSERT_EQ(bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "[REG1TEST;1]\n", 13), 13);
    close(ends[1]);
    const std::string handed = "/dev/fd/" + std::to_string(ends[0]);  // what the shell's <(...) names

    std::string why;
    for (std::FILE* (*opener)(const std::string&, std::string&) : {open_input, open_regular}) {
        std::FILE* in = opener(dir + "/log.edi", why);
        ASSERT_NE(in, nullptr) << why;
        char text[32] = {};
        EXPECT_NE(std::fgets(text, sizeof text, in), nullptr);
        EXPECT_STREQ(text, "[REG1TEST;1]\n");
        std::fclose(in);
    }
    std::FILE* piped = open_input(handed, why);
    ASSERT_NE(piped, nullptr) << why;
    char text[32] = {};
    EXPECT_NE(std::fgets(text, sizeof text, piped), nullptr);
    EXPECT_STREQ(text, "[REG1TEST;1]\n");
    std::fclose(piped);
    EXPECT_EQ(open_input("-", why), stdin);

    const struct {
        std::string path;
        std::string named, in_folder;  // why, by open_input and by open_regular
    } refused[] = {
        {dir + "/fifo.edi", "is a FIFO, not a file (a pipe is read when handed over: - or <(...))",
         "is a FIFO, not a file; skipped"},
        {"/dev/zero", "is a device, not a file", "is a device, not a file; skipped"},
        {socket_path, "is a socket, not a file", "is a socket, not a file; skipped"},
        {dir, "is a directory, not a file", "is a directory, not a file; skipped"},
        {dir + "/dangling.edi", "is a link to nothing", "is a link to nothing; skipped"},
        {dir + "/none.edi", "cannot be opened: No such file or directory",
         "cannot be opened: No such file or directory; skipped"},
        {handed, "", "is a FIFO, not a file; skipped"},
    };
    for (const auto& c : refused) {
        if (!c.named.empty()) {
            EXPECT_EQ(open_input(c.path, why), nullptr) << c.path;
            EXPECT_EQ(why, c.named) << c.path;
        }
        EXPECT_EQ(open_regular(c.path, why), nullptr) << c.path;
        EXPECT_EQ(why, c.in_folder) << c.path;
        EXPECT_EQ(why_not_read(c.path) + "; skipped", c.in_folder) << c.path;
    }
    close(ends[0]);
    close(socket_fd);
}

}  // namespace

}  // namespace qrb::edi
