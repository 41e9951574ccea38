// The printer as a target named on the command line or in the environment:
// a file or device path opened for append, or "|command" piped.
#pragma once

#include <string>

#include "platform/printer.h"

class PrinterTarget : public Printer {
public:
    explicit PrinterTarget(std::string target);
    ~PrinterTarget() override;
    void print(std::string_view bytes) override;
    void close() override;

private:
    std::string target_;
};
