// SPDX-License-Identifier: GPL-3.0-or-later
// The files the operator names. Every failure throws DiskFault with the
// error code the recovery shows.
#pragma once

#include <string>
#include <string_view>

namespace qrb::platform {

class Disk {
public:
    virtual ~Disk() = default;
    // The whole content of the file named as typed.
    virtual std::string read_all(const std::string& name) = 0;
    // Creates the file, or replaces the whole content of an existing one.
    virtual void replace(const std::string& name, std::string_view bytes) = 0;
    // Whether the last read_all found a save cut off while it wrote the file
    // in place, and finished it before the read.
    virtual bool read_finished_save() const { return false; }
};

}  // namespace qrb::platform
