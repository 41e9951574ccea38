// A log read line by line in bounded memory, whatever the input is: a line
// ends at LF, CR LF or CR alone; a byte-order mark at the start is skipped;
// a line longer than the limit is cut to it and said so; a NUL byte, or a
// start where control bytes abound, means the input is not text and ends
// the reading, as does reaching the limit on the whole input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct LineLimits {
    std::size_t linebytes = 4096;              // longer lines are cut
    std::uint64_t totalbytes = 16u << 20;      // no log is this large
};

class LineReader {
public:
    enum class Got {
        line,     // `line` holds the next line, without its end
        end,      // the input ended
        binary,   // not a text file
        toolarge, // more than LineLimits::totalbytes
        failed,   // a read error; error() holds errno
    };

    explicit LineReader(std::FILE* in, LineLimits limits = {});

    Got next(std::string& line);

    long number() const { return number_; }  // of the last line, from 1
    bool cut() const { return cut_; }        // the last line was longer than the limit
    std::size_t cutlength() const { return length_; }  // its full length in bytes
    int error() const { return error_; }

private:
    bool fill();

    std::FILE* in_;
    LineLimits limits_;
    char buffer_[1 << 16];
    std::size_t at_ = 0;
    std::size_t have_ = 0;
    std::uint64_t total_ = 0;
    long number_ = 0;
    bool cut_ = false;
    std::size_t length_ = 0;
    bool skiplf_ = false;  // the last line ended in CR: a LF next belongs to it
    bool started_ = false;
    bool done_ = false;
    Got ending_ = Got::end;
    int error_ = 0;
};

// Why the reading ended short ("not a text file: it holds a NUL byte", ...),
// or "" when it reached the end of the input.
std::string whystopped(const LineReader& in, LineReader::Got got);

// What a line cut at the limit is said to be.
std::string toolongline(const LineReader& in);

// The log at path, or standard input for "-"; nullptr, with why, when it
// cannot be opened or is a directory.
std::FILE* openinput(const std::string& path, std::string& why);
