#include "edi/linereader.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// Text holds a control byte here and there (an escape in a call, a DOS end
// of file); a file where one byte in ten is one is something else.
bool mostlycontrol(const char* bytes, std::size_t size) {
    std::size_t control = 0;
    for (std::size_t n = 0; n < size; ++n) {
        const auto byte = static_cast<unsigned char>(bytes[n]);
        control += (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != 0x1A) || byte == 0x7F;
    }
    return control * 10 > size;
}

}  // namespace

LineReader::LineReader(std::FILE* in, LineLimits limits) : in_(in), limits_(limits) {}

// Refills the buffer; false at the end of the input or on a fault.
bool LineReader::fill() {
    if (done_) return false;
    at_ = 0;
    have_ = std::fread(buffer_, 1, sizeof buffer_, in_);
    if (have_ == 0) {
        done_ = true;
        if (std::ferror(in_)) {
            error_ = errno ? errno : EIO;
            ending_ = Got::failed;
        }
        return false;
    }
    total_ += have_;
    if (total_ > limits_.totalbytes) {
        done_ = true;
        ending_ = Got::toolarge;
        have_ = 0;
        return false;
    }
    if (std::memchr(buffer_, 0, have_) != nullptr) {
        done_ = true;
        ending_ = Got::binary;
        have_ = 0;
        return false;
    }
    if (!started_) {
        started_ = true;
        if (mostlycontrol(buffer_, have_)) {
            done_ = true;
            ending_ = Got::binary;
            have_ = 0;
            return false;
        }
        if (have_ >= 3 && std::memcmp(buffer_, "\xEF\xBB\xBF", 3) == 0) at_ = 3;
    }
    return true;
}

LineReader::Got LineReader::next(std::string& line) {
    line.clear();
    cut_ = false;
    length_ = 0;
    bool any = false;
    for (;;) {
        if (at_ == have_ && !fill()) {
            // A last line without its end still counts; a fault or a
            // refusal ends the reading without it.
            if (any && ending_ == Got::end) break;
            return ending_;
        }
        if (skiplf_) {
            skiplf_ = false;
            if (buffer_[at_] == '\n') {
                ++at_;
                continue;
            }
        }
        any = true;
        const char* start = buffer_ + at_;
        const std::size_t left = have_ - at_;
        std::size_t n = 0;
        while (n < left && start[n] != '\n' && start[n] != '\r') ++n;
        const std::size_t room = limits_.linebytes > line.size() ? limits_.linebytes - line.size() : 0;
        line.append(start, n < room ? n : room);
        length_ += n;
        at_ += n;
        if (at_ < have_) {
            skiplf_ = buffer_[at_] == '\r';
            ++at_;
            break;
        }
    }
    ++number_;
    cut_ = length_ > limits_.linebytes;
    return Got::line;
}

std::string whystopped(const LineReader& in, LineReader::Got got) {
    switch (got) {
    case LineReader::Got::binary: return "not a text file: it holds NUL bytes or many other control bytes";
    case LineReader::Got::toolarge: return "larger than any log; the rest is not read";
    case LineReader::Got::failed: return std::string("cannot be read: ") + std::strerror(in.error());
    case LineReader::Got::line:
    case LineReader::Got::end: break;
    }
    return "";
}

std::string toolongline(const LineReader& in) {
    return "a line of " + std::to_string(in.cutlength()) + " bytes, longer than any log line";
}

std::FILE* openinput(const std::string& path, std::string& why) {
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
