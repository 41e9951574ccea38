// The data files on the real file system.
#pragma once

#include "platform/disk.h"
#include "platform/filecalls.h"

// Names typed by the operator arrive upper-cased: each path component is
// matched case-insensitively against what exists, CP437 names become UTF-8,
// and errno becomes the error codes the recovery shows.
class FileDisk : public Disk {
public:
    FileDisk();
    // The system calls a save uses; tests pass calls that fail on demand.
    explicit FileDisk(FileCalls calls);
    std::string readall(const std::string& name) override;
    void replace(const std::string& name, std::string_view bytes) override;

private:
    FileCalls calls_;
};
