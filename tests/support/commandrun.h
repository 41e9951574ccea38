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

// Standard output and standard error as memory streams, read once closed.
class CapturedOutput {
public:
    CapturedOutput() : out(open_memstream(&out_text_, &out_size_)), err(open_memstream(&err_text_, &err_size_)) {}
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    ~CapturedOutput() {
        close();
        std::free(out_text_);
        std::free(err_text_);
    }

    // What was written, with the status of the run that wrote it.
    CommandRun result(int status) {
        close();
        return {status, std::string(out_text_, out_size_), std::string(err_text_, err_size_)};
    }

    std::FILE* out;
    std::FILE* err;

private:
    void close() {
        if (out) std::fclose(out);
        if (err) std::fclose(err);
        out = err = nullptr;
    }

    char* out_text_ = nullptr;
    char* err_text_ = nullptr;
    std::size_t out_size_ = 0, err_size_ = 0;
};

using CommandEntry = int (*)(int, char**, std::FILE*, std::FILE*, std::FILE*);

// The command run with the words, `input` as its standard input, writing
// to out and err; its status.
inline int run_on(CommandEntry command, std::vector<std::string> words, const std::string& input, std::FILE* out,
                  std::FILE* err) {
    std::vector<char*> argv;
    argv.reserve(words.size());
    for (std::string& w : words) argv.push_back(w.data());
    std::string in_buffer = input;
    std::FILE* in = input.empty() ? std::fopen("/dev/null", "rb") : fmemopen(in_buffer.data(), in_buffer.size(), "rb");
    const int status = command(static_cast<int>(argv.size()), argv.data(), in, out, err);
    std::fclose(in);
    return status;
}

inline CommandRun run_command(CommandEntry command, std::vector<std::string> words, const std::string& input = "") {
    CapturedOutput captured;
    const int status = run_on(command, std::move(words), input, captured.out, captured.err);
    return captured.result(status);
}

}  // namespace qrb::test
