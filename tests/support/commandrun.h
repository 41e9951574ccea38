// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a command without the screen in-process, on memory streams.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace qrb::test {

// A stream into memory, for what code writes to a FILE*; text() closes it
// and gives what was written.
class MemoryStream {
public:
    MemoryStream() : file_(open_memstream(&text_, &size_)) {}
    ~MemoryStream() {
        if (file_) std::fclose(file_);
        std::free(text_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    std::FILE* file() const { return file_; }
    std::string text() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return {text_, size_};
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

struct CommandRun {
    int status = 0;
    std::string out, err;
};

using CommandEntry = int (*)(int, char**, std::FILE*, std::FILE*, std::FILE*);

inline CommandRun run_command(CommandEntry command, std::vector<std::string> words, const std::string& input = "") {
    std::vector<char*> argv;
    argv.reserve(words.size());
    for (std::string& w : words) argv.push_back(w.data());
    std::string in_buffer = input;
    std::FILE* in = input.empty() ? std::fopen("/dev/null", "rb") : fmemopen(in_buffer.data(), in_buffer.size(), "rb");
    char* out_buf = nullptr;
    char* err_buf = nullptr;
    std::size_t out_size = 0, err_size = 0;
    std::FILE* out = open_memstream(&out_buf, &out_size);
    std::FILE* err = open_memstream(&err_buf, &err_size);
    CommandRun run;
    run.status = command(static_cast<int>(argv.size()), argv.data(), in, out, err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    run.out.assign(out_buf, out_size);
    run.err.assign(err_buf, err_size);
    std::free(out_buf);
    std::free(err_buf);
    return run;
}

}  // namespace qrb::test
