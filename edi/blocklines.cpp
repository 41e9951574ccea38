#include "edi/blocklines.h"

#include <cstring>

BlockLines::BlockLines(std::FILE* in, std::size_t longest)
    : in_(in), size_(longest), text_(new char[longest]) {}

// Moves what is left to the front and reads behind it; false when nothing
// more could be read.
bool BlockLines::refill() {
    if (atend_) return false;
    std::memmove(text_.get(), text_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    const std::size_t got = std::fread(text_.get() + end_, 1, size_ - end_, in_);
    end_ += got;
    if (got == 0) {
        atend_ = true;
        failed_ = std::ferror(in_) != 0;
    }
    return got != 0;
}

bool BlockLines::next(std::string_view& line, bool& overlong) {
    overlong = false;
    std::size_t searched = begin_;
    for (;;) {
        const char* start = text_.get() + begin_;
        const auto* newline = static_cast<const char*>(std::memchr(text_.get() + searched, '\n', end_ - searched));
        if (newline != nullptr) {
            line = std::string_view(start, static_cast<std::size_t>(newline - start));
            begin_ = static_cast<std::size_t>(newline - text_.get()) + 1;
            return true;
        }
        if (begin_ == 0 && end_ == size_) {
            // The buffer is full of one line: drop it up to its line end.
            overlong = true;
            line = {};
            for (;;) {
                begin_ = end_ = 0;
                if (!refill()) return true;
                const auto* found = static_cast<const char*>(std::memchr(text_.get(), '\n', end_));
                if (found != nullptr) {
                    begin_ = static_cast<std::size_t>(found - text_.get()) + 1;
                    return true;
                }
            }
        }
        searched = end_ - begin_;
        if (!refill()) {
            if (begin_ == end_) return false;
            line = std::string_view(text_.get() + begin_, end_ - begin_);  // no line end at the end
            begin_ = end_;
            return true;
        }
    }
}
