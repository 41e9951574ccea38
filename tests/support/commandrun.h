// Runs a command without the screen in-process, on memory streams.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct CommandRun {
    int status = 0;
    std::string out, err;
};

using CommandEntry = int (*)(int, char**, std::FILE*, std::FILE*, std::FILE*);

// The words are taken by value, so argv can point at writable copies that last until the command
// returns.
inline CommandRun runcommand(CommandEntry command, std::vector<std::string> words, const std::string& input = "") {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::string inbuffer = input;
    // fmemopen may refuse a buffer of size zero, so empty input reads /dev/null instead.
    std::FILE* in = input.empty() ? std::fopen("/dev/null", "rb") : fmemopen(inbuffer.data(), inbuffer.size(), "rb");
    char* outbuf = nullptr;
    char* errbuf = nullptr;
    std::size_t outsize = 0, errsize = 0;
    std::FILE* out = open_memstream(&outbuf, &outsize);
    std::FILE* err = open_memstream(&errbuf, &errsize);
    CommandRun run;
    run.status = command(static_cast<int>(argv.size()), argv.data(), in, out, err);
    std::fclose(in);
    // Closing comes before the results are read: open_memstream settles its buffer and size only
    // on a flush or close. The buffers then belong to the caller, who must free them.
    std::fclose(out);
    std::fclose(err);
    run.out.assign(outbuf, outsize);
    run.err.assign(errbuf, errsize);
    std::free(outbuf);
    std::free(errbuf);
    return run;
}
