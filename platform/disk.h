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

    // Whether a file of that name is (or would be made) a plain file, beside
    // which the program's own files can lie; a device is not.
    virtual bool plain_file(const std::string& name) = 0;
    // Adds the bytes at the end of the file (made when missing), flushed to
    // the disk before it returns.
    virtual void append(const std::string& name, std::string_view bytes) = 0;
    // Removes the file; one that is not there is no fault.
    virtual void remove(const std::string& name) = 0;
    // Renames the file to a new name beside it (name.BAD, name.BAD2, ...)
    // and returns that name; an existing file is never replaced.
    virtual std::string set_aside(const std::string& name) = 0;
};

}  // namespace qrb::platform
