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

namespace {

// The device of the kernel's pipes. A pipe handed to the program (the
// shell's <(...), /dev/stdin on a pipe) lies there; a FIFO made in a folder
// (mkfifo) lies on the folder's file system, and its open would wait for a
// writer that may never come.
dev_t pipe_device() {
    static const dev_t device = [] {
        int ends[2];
        struct stat about {};
        if (pipe2(ends, O_CLOEXEC) != 0) return static_cast<dev_t>(-1);
        const bool known = fstat(ends[0], &about) == 0;
        close(ends[0]);
        close(ends[1]);
        return known ? about.st_dev : static_cast<dev_t>(-1);
    }();
    return device;
}

bool handed_pipe(const struct stat& about) { return S_ISFIFO(about.st_mode) && about.st_dev == pipe_device(); }

// Why what is there is not read, or "" for a file to read.
std::string refusal(const struct stat& about, bool pipes) {
    if (S_ISREG(about.st_mode) || (pipes && handed_pipe(about))) return "";
    if (S_ISDIR(about.st_mode)) return "is a directory, not a file";
    if (S_ISFIFO(about.st_mode))
        return pipes ? "is a FIFO, not a file (a pipe is read when handed over: - or <(...))" : "is a FIFO, not a file";
    if (S_ISSOCK(about.st_mode)) return "is a socket, not a file";
    if (S_ISCHR(about.st_mode) || S_ISBLK(about.st_mode)) return "is a device, not a file";
    return "is not a file";
}

// Why path cannot be looked at: a link to nothing is said to be one.
std::string unreachable(const std::string& path, int error) {
    struct stat link {};
    if (error == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return "is a link to nothing";
    return std::string("cannot be opened: ") + std::strerror(error);
}

// The file at path, looked at before it is opened, so that a FIFO or a
// device is never opened, and again once open, in case it was swapped.
std::FILE* open_named(const std::string& path, std::string& why, bool pipes) {
    struct stat about {};
    if (stat(path.c_str(), &about) != 0) {
        why = unreachable(path, errno);
        return nullptr;
    }
    if (why = refusal(about, pipes); !why.empty()) return nullptr;
    // Without O_NONBLOCK the open of a FIFO put there since would wait.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = unreachable(path, errno);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* in = nullptr;
    why = fstat(fd, &about) == 0 ? refusal(about, pipes) : std::string("cannot be opened: ") + std::strerror(errno);
    if (why.empty() && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !(in = fdopen(fd, "rb"))))
        why = std::string("cannot be opened: ") + std::strerror(errno);
    if (!in) close(fd);
    return in;
}

}  // namespace

std::FILE* open_input(const std::string& path, std::string& why) {
    if (path == "-") return stdin;
    return open_named(path, why, true);
}

std::FILE* open_regular(const std::string& path, std::string& why) {
    std::FILE* in = open_named(path, why, false);
    if (!in) why += "; skipped";
    return in;
}

std::string why_not_read(const std::string& path) {
    struct stat about {};
    if (stat(path.c_str(), &about) != 0) return unreachable(path, errno);
    return refusal(about, false);
}

}  // namespace qrb::edi
