// SPDX-License-Identifier: GPL-3.0-or-later
// The printed log written to an open stream (standard output for the batch
// scorer). A failed write is not a printer fault for an operator to answer:
// it throws StreamWriteFailed, which ends the run.
#pragma once

#include <cstdio>
#include <stdexcept>

#include "platform/printer.h"

namespace qrb::platform {

struct StreamWriteFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class StreamPrinter : public Printer {
public:
    explicit StreamPrinter(std::FILE* stream) : stream_(stream) {}
    void print(std::string_view bytes) override;
    void close() override;

private:
    std::FILE* stream_;
};

}  // namespace qrb::platform
