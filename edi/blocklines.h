// Lines of a stream read in large blocks into one fixed buffer, so memory
// stays bounded whatever the input: a line longer than the buffer is handed
// over as overlong (its text dropped) instead of growing without end.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

class BlockLines {
public:
    static constexpr std::size_t defaultlongest = 1 << 18;

    explicit BlockLines(std::FILE* in, std::size_t longest = defaultlongest);

    // The next line without its line end; false at the end of the input.
    // A line that does not fit in `longest` bytes with its line end comes
    // back empty with overlong set, and reading goes on after it.
    bool next(std::string_view& line, bool& overlong);
    // The bytes read and not yet handed over, for a caller that takes the
    // common lines itself; taken(n) hands over n of them, whole lines only.
    std::string_view unread() const { return {text_.get() + begin_, end_ - begin_}; }
    void taken(std::size_t count) { begin_ += count; }
    // Whether reading stopped on an error rather than at the end.
    bool failed() const { return failed_; }
    std::size_t longest() const { return size_; }

private:
    bool refill();

    std::FILE* in_;
    std::size_t size_;
    std::unique_ptr<char[]> text_;
    std::size_t begin_ = 0;  // first byte not yet handed over
    std::size_t end_ = 0;    // end of the bytes read
    bool atend_ = false;
    bool failed_ = false;
};
