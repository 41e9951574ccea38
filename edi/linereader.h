// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of a stream read in large blocks into one fixed buffer, so memory
// stays bounded whatever the input is, and handed over as views into the
// block with no copy per line. A line ends at LF, CR LF or CR alone; a
// UTF-8 byte-order mark at the start is skipped. The caller sets the limits:
// a line longer than its limit comes back cut to it and said so; a NUL byte
// (and, if asked, a start where control bytes abound) means the input is not
// text and ends the reading, as does passing the cap on the whole input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace qrb::edi {

// Which bytes end the reading as not text.
enum class NotText {
    nul,                   // a NUL byte
    nul_or_control_start,  // a NUL byte, or a first block of which one byte in ten is a control byte
};

struct LineLimits {
    static constexpr std::uint64_t no_total_cap = std::numeric_limits<std::uint64_t>::max();

    std::size_t line_bytes = 4096;              // longer lines are cut
    std::uint64_t total_bytes = 16u << 20;      // no log is this large; no_total_cap for none
    NotText not_text = NotText::nul_or_control_start;
};

class LineReader {
public:
    enum class Got {
        line,      // `line` holds the next line, without its end
        end,       // the input ended
        binary,    // not a text file
        too_large, // more than LineLimits::total_bytes
        failed,    // a read error; error() holds errno
    };

    explicit LineReader(std::FILE* in, const LineLimits& limits = {});

    // The next line; its text stays valid until the next call of next() or
    // taken(). A last line without its end still counts; a fault or a
    // refusal ends the reading without the line it stopped in, which is
    // line number() + 1.
    Got next(std::string_view& line);

    long number() const { return number_; }  // of the last line, from 1
    bool cut() const { return cut_; }        // the last line was longer than the limit
    std::size_t cut_length() const { return length_; }  // its full length in bytes
    int error() const { return error_; }
    std::uint64_t bytes_read() const { return total_; }  // bytes of the input taken in so far
    const LineLimits& limits() const { return limits_; }
    // The size of the buffer, and so of the first read: a line at the
    // limit with its line end, or the start judged for control bytes,
    // whichever is larger.
    std::size_t block_bytes() const { return size_; }

    // The bytes read and not yet handed over, for a caller that takes the
    // common lines itself; taken() hands over that many bytes holding that
    // many whole lines, each with its line end. It never holds a byte past
    // where the reading stops.
    std::string_view unread() const { return {text_.get() + begin_, end_ - begin_}; }
    void taken(std::size_t bytes, long lines) {
        begin_ += bytes;
        number_ += lines;
    }

private:
    bool refill();
    void look_at_start(const char* bytes, std::size_t size);
    void passed_cr();
    Got hand_over(std::string_view& line, std::size_t size, std::size_t dropped);

    std::FILE* in_;
    LineLimits limits_;
    std::size_t size_;  // of the buffer
    std::unique_ptr<char[]> text_;
    std::size_t begin_ = 0;  // first byte not yet handed over
    std::size_t end_ = 0;    // end of the bytes read that may be handed over
    std::uint64_t total_ = 0;
    std::string cut_text_;   // the first `line_bytes` bytes of a cut line
    long number_ = 0;
    bool cut_ = false;
    std::size_t length_ = 0;
    bool skip_lf_ = false;  // the last line ended in CR at the end of the bytes read: a LF next belongs to it
    bool started_ = false;
    Got ending_ = Got::line;  // why no byte past end_ can come, or line while more may
    int error_ = 0;
};

// Why the reading ended short ("not a text file: it holds a NUL byte", ...),
// or "" when it reached the end of the input.
std::string why_stopped(const LineReader& in, LineReader::Got got);

// What a line cut at the limit is said to be.
std::string too_long_line(const LineReader& in);

// The file at path, or standard input for "-"; nullptr, with why, when it
// cannot be opened or is not a file to read: a FIFO made in a folder (its
// open would wait for a writer), a socket, a device, a directory, a link
// to nothing. A pipe handed to the program (<(...), /dev/stdin) is read.
// Nothing is opened before it is looked at, so nothing refused is waited on.
std::FILE* open_input(const std::string& path, std::string& why);
// The regular file at path, of a folder read whole; nullptr, with why and
// "; skipped", for anything else, a pipe too.
std::FILE* open_regular(const std::string& path, std::string& why);
// Why the file at path would not be read from a folder ("is a FIFO, not a
// file", "is a link to nothing", ...), or "" for a regular file.
std::string why_not_read(const std::string& path);

}  // namespace qrb::edi
