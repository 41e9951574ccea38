// SPDX-License-Identifier: GPL-3.0-or-later
// Output gathered in one fixed buffer and written in large pieces. Writers
// put a line straight into the buffer through a raw pointer: there is always
// room for one line of up to `line_room` bytes at cursor().
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace qrb::cli {

class OutputBuffer {
public:
    static constexpr std::size_t line_room = 512;

    explicit OutputBuffer(std::FILE* out) : out_(out) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() { flush(); }

    char* cursor() { return end_; }
    // Takes the bytes up to `end` (at most line_room past the cursor).
    void commit(char* end) {
        end_ = end;
        if (static_cast<std::size_t>(end_ - text_) > sizeof text_ - line_room) flush();
    }
    void flush() {
        const auto size = static_cast<std::size_t>(end_ - text_);
        if (size != 0 && std::fwrite(text_, 1, size, out_) != size) fail();
        end_ = text_;
    }
    // Everything written out, and whether any of it failed.
    bool failed() {
        flush();
        if (std::fflush(out_) != 0 || std::ferror(out_)) fail();
        return failed_;
    }
    // The errno of the first write that failed, 0 when none said why.
    int error() const { return error_; }

private:
    std::FILE* out_;
    char text_[1 << 16];
    char* end_ = text_;
    bool failed_ = false;
    int error_ = 0;

    void fail() {
        if (!failed_) error_ = errno;
        failed_ = true;
    }
};

}  // namespace qrb::cli
