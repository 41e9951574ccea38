// The printer as a target named on the command line or in the environment:
// a file or device path opened for append, or "|command" piped.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/printer.h"

class PrinterTarget : public Printer {
public:
    explicit PrinterTarget(std::string target);
    ~PrinterTarget() override;
    PrinterTarget(const PrinterTarget&) = delete;
    PrinterTarget& operator=(const PrinterTarget&) = delete;
    void print(std::string_view bytes) override;
    void close() override;

private:
    void open();
    void opencommand(const std::string& command);
    void openpath(const std::string& path);
    bool commandended();
    int unread() const;  // bytes in the pipe the command has not read
    void closestream();
    [[noreturn]] void fault();

    std::string target_;
    int fd_ = -1;       // the open stream, -1 until first use and after a close
    pid_t child_ = -1;  // the running command of a "|command" target
};
