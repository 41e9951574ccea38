// SPDX-License-Identifier: GPL-3.0-or-later
// The printer as a target named on the command line or in the environment:
// a file or device path opened for append, or "|command" piped.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/devicewait.h"
#include "platform/printer.h"

namespace qrb::platform {

class PrinterTarget : public Printer {
public:
    // `limit` bounds every printer operation: opening the target and writing
    // one line, or waiting for a print command to finish on close.
    explicit PrinterTarget(std::string target, std::chrono::milliseconds limit = default_device_limit);
    ~PrinterTarget() override;
    PrinterTarget(const PrinterTarget&) = delete;
    PrinterTarget& operator=(const PrinterTarget&) = delete;
    void print(std::string_view bytes) override;
    void close() override;
    void when_waiting(const std::function<void()>& note) override { waiting_note_ = note; }
    // Print commands that were still running when the program stopped
    // waiting for them: they go on alone and finish the job.
    int left_running();

private:
    void open(const Deadline& deadline);
    void open_command(const std::string& command);
    void open_path(const std::string& path, const Deadline& deadline);
    bool command_ended();
    int unread() const;  // bytes in the pipe the command has not read
    void close_stream(bool wait_for_command);
    void reap_leftovers();
    [[noreturn]] void fault();

    std::string target_;
    std::chrono::milliseconds limit_;
    std::function<void()> waiting_note_;
    int fd_ = -1;       // the open stream, -1 until first use and after a close
    pid_t child_ = -1;  // the running command of a "|command" target
    std::vector<pid_t> left_running_;
};

}  // namespace qrb::platform
