// SPDX-License-Identifier: GPL-3.0-or-later
// The data files on the real file system.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/devicewait.h"
#include "platform/disk.h"
#include "platform/filecalls.h"

namespace qrb::platform {

// Names typed by the operator arrive upper-cased: each path component is
// matched case-insensitively against what exists, CP437 names become UTF-8,
// and errno becomes the error codes the recovery shows.
//
// A save or a load holds the file with an advisory lock, so that two
// programs never write one file at once: a file another program holds fails
// at once with code 70. A file written in place is first copied whole beside
// itself (or, where its directory takes no new files, to a spare place), and
// a load that finds such a copy finishes the write from it.
class FileDisk : public Disk {
public:
    FileDisk();
    // `limit` bounds a write to a device that stops taking bytes.
    explicit FileDisk(std::chrono::milliseconds limit);
    // The system calls a save uses; tests pass calls that fail on demand.
    // The spare places are where a copy goes when the file's directory takes
    // none (by default this user's private directory, savecopy.h).
    explicit FileDisk(FileCalls calls, std::chrono::milliseconds limit = default_device_limit);
    FileDisk(FileCalls calls, std::chrono::milliseconds limit, std::vector<std::string> spare);
    std::string read_all(const std::string& name) override;
    void replace(const std::string& name, std::string_view bytes) override;
    bool read_finished_save() const override { return finished_; }
    bool plain_file(const std::string& name) override;
    void append(const std::string& name, std::string_view bytes) override;
    void remove(const std::string& name) override;
    std::string set_aside(const std::string& name) override;

private:
    void write_in_place(int fd, const std::string& path, std::string_view bytes);
    std::string finish_write(int held, const std::string& path, const std::string& copy);

    FileCalls calls_;
    std::chrono::milliseconds limit_ = default_device_limit;
    std::vector<std::string> spare_;
    bool finished_ = false;
};

}  // namespace qrb::platform
