// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/linereader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qrb::edi {

namespace {

// How much of the start of an input is looked at to tell whether it is text.
constexpr std::size_t start_bytes = 1 << 16;

// Text holds a control byte here and there (an escape in a call, a DOS end
// of file); a file where one byte in ten is one is something else.
bool mostly_control(const char* bytes, std::size_t size) {
    std::size_t control = 0;
    for (std::size_t n = 0; n < size; ++n) {
        const auto byte = static_cast<unsigned char>(bytes[n]);
        control += (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != 0x1A) ||
                   byte == 0x7F;
    }
    return control * 10 > size;
}

const char* line_end(const char* from, const char* to) {
    while (from != to && *from != '\n' && *from != '\r') ++from;
    return from;
}

}  // namespace

LineReader::LineReader(std::FILE* in, const LineLimits& limits)
    : in_(in), limits_(limits), size_(std::max(limits.line_bytes + 1, start_bytes)), text_(new char[size_]) {}

// Moves what is left to the front and reads behind it, up to the first byte
// that stops the reading; false when no byte more can be handed over, with
// ending_ saying why.
bool LineReader::refill() {
    if (ending_ != Got::line) return false;
    std::memmove(text_.get(), text_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    char* fresh = text_.get() + end_;
    const std::size_t got = std::fread(fresh, 1, size_ - end_, in_);
    if (got == 0) {
        ending_ = Got::end;
        if (std::ferror(in_)) {
            error_ = errno ? errno : EIO;
            ending_ = Got::failed;
        }
        return false;
    }
    std::size_t usable = got;
    if (got > limits_.total_bytes - total_) {
        usable = static_cast<std::size_t>(limits_.total_bytes - total_);
        ending_ = Got::too_large;
    }
    total_ += usable;
    if (const auto* nul = static_cast<const char*>(std::memchr(fresh, 0, usable))) {
        usable = static_cast<std::size_t>(nul - fresh);
        ending_ = Got::binary;
    }
    end_ += usable;
    if (!started_) {
        started_ = true;
        look_at_start(fresh, got);
        // An input of a byte-order mark alone has its end still to be read.
        if (begin_ == end_) return refill();
    }
    return begin_ != end_;
}

// The first read: a start of control bytes is not text, and a byte-order
// mark is not part of the first line.
void LineReader::look_at_start(const char* bytes, std::size_t size) {
    if (limits_.not_text == NotText::nul_or_control_start && ending_ == Got::line &&
        mostly_control(bytes, std::min(size, start_bytes))) {
        ending_ = Got::binary;
        end_ = begin_;
        return;
    }
    if (end_ - begin_ >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) begin_ += 3;
}

// A line ended in CR: a LF right after it belongs to it, now or when the
// next bytes are read.
void LineReader::passed_cr() {
    if (begin_ == end_) {
        skip_lf_ = true;
    } else if (text_[begin_] == '\n') {
        ++begin_;
    }
}

// The line of `size` bytes at begin_, after `dropped` bytes of it that were
// no longer kept; begin_ is then at its line end.
LineReader::Got LineReader::hand_over(std::string_view& line, std::size_t size, std::size_t dropped) {
    length_ = dropped + size;
    cut_ = length_ > limits_.line_bytes;
    if (!cut_) {
        line = std::string_view(text_.get() + begin_, size);
    } else {
        if (dropped == 0) cut_text_.assign(text_.get() + begin_, limits_.line_bytes);
        line = cut_text_;
    }
    begin_ += size;
    ++number_;
    return Got::line;
}

LineReader::Got LineReader::next(std::string_view& line) {
    line = {};
    cut_ = false;
    length_ = 0;
    if (skip_lf_) {
        if (begin_ == end_ && !refill()) return ending_;
        skip_lf_ = false;
        if (text_[begin_] == '\n') ++begin_;
    }
    std::size_t searched = 0;  // bytes of the line looked at, from begin_
    std::size_t dropped = 0;   // bytes of a line over the limit no longer kept
    for (;;) {
        const char* start = text_.get() + begin_;
        const char* stop = text_.get() + end_;
        const char* at = line_end(start + searched, stop);
        if (at != stop) {
            const Got got = hand_over(line, static_cast<std::size_t>(at - start), dropped);
            ++begin_;
            if (*at == '\r') passed_cr();
            return got;
        }
        searched = end_ - begin_;
        if (dropped + searched > limits_.line_bytes) {
            // Over the limit: its first bytes are kept aside, the rest need
            // no room.
            if (dropped == 0) cut_text_.assign(start, limits_.line_bytes);
            dropped += searched;
            begin_ = end_;
            searched = 0;
        }
        if (!refill()) {
            if (ending_ != Got::end || (begin_ == end_ && dropped == 0)) return ending_;
            return hand_over(line, end_ - begin_, dropped);  // no line end at the end
        }
    }
}

std::string why_stopped(const LineReader& in, LineReader::Got got) {
    switch (got) {
    case LineReader::Got::binary:
        if (in.limits().not_text == NotText::nul) return "not a text file: it holds a NUL byte";
        return "not a text file: it holds NUL bytes or many other control bytes";
    case LineReader::Got::too_large: return "larger than any log; the rest is not read";
    case LineReader::Got::failed: return std::string("cannot be read: ") + std::strerror(in.error());
    case LineReader::Got::line:
    case LineReader::Got::end: break;
    }
    return "";
}

std::string too_long_line(const LineReader& in) {
    return "a line of " + std::to_string(in.cut_length()) + " bytes, longer than any log line";
}

std::FILE* open_input(const std::string& path, std::string& why) {
    if (path == "-") return stdin;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat about {};
    if (fstat(fileno(in), &about) == 0 && S_ISDIR(about.st_mode)) {
        std::fclose(in);
        why = "is a directory, not a log";
        return nullptr;
    }
    return in;
}

std::FILE* open_regular(const std::string& path, std::string& why) {
    // Without O_NONBLOCK the open of a FIFO would wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat about {};
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* in = nullptr;
    if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode))
        why = "is not a regular file (a FIFO, socket or device); skipped";
    else if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !(in = fdopen(fd, "rb")))
        why = std::string("cannot be opened: ") + std::strerror(errno);
    if (!in) close(fd);
    return in;
}

}  // namespace qrb::edi
