// The printed log written to an open stream (standard output for the batch
// scorer). A failed write is a printer fault.
#pragma once

#include <cstdio>

#include "platform/printer.h"

class StreamPrinter : public Printer {
public:
    explicit StreamPrinter(std::FILE* stream) : stream_(stream) {}
    void print(std::string_view bytes) override;
    void close() override;

private:
    std::FILE* stream_;
};
