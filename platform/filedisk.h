// SPDX-License-Identifier: GPL-3.0-or-later
// The data files on the real file system.
#pragma once

#include <chrono>

#include "platform/devicewait.h"
#include "platform/disk.h"
#include "platform/filecalls.h"

namespace qrb::platform {

// Names typed by the operator arrive upper-cased: each path component is
// matched case-insensitively against what exists, CP437 names become UTF-8,
// and errno becomes the error codes the recovery shows.
class FileDisk : public Disk {
public:
    FileDisk();
    // The system calls a save uses; tests pass calls that fail on demand.
    // `limit` bounds a write to a device that stops taking bytes.
    explicit FileDisk(FileCalls calls, std::chrono::milliseconds limit = default_device_limit);
    std::string read_all(const std::string& name) override;
    void replace(const std::string& name, std::string_view bytes) override;

private:
    FileCalls calls_;
    std::chrono::milliseconds limit_ = default_device_limit;
};

}  // namespace qrb::platform
