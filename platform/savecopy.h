// SPDX-License-Identifier: GPL-3.0-or-later
// A file written in place is kept safe from a stop at any moment (a kill, a
// crash, a power cut) by a copy of the whole new content, flushed to the
// disk, made before the first old byte is overwritten and removed only once
// the in-place write is flushed. While the copy is there the write is
// unfinished, whatever the file itself holds (a cut file can still parse),
// and a load of the file finishes it from the copy.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filecalls.h"

namespace qrb::platform {

// A file by what it is, not by a name: the copy belongs to the file under
// any of its names. The birth time, where the file system keeps one, tells
// a file from a later one that was given the same inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    long long born_s = 0;
    unsigned born_ns = 0;
};
FileIdentity identity_of(int fd);

// This user's own directory for what must outlast a reboot and that no one
// else may put a file into: $XDG_STATE_HOME/qrbtally when that is set, else
// /var/tmp/qrbtally-UID (/tmp is emptied at boot). Made 0700 when missing;
// "" when it is not a directory (a link is not one) owned by this user that
// only this user can reach, or cannot be made.
std::string private_directory(const char* state_home);

// Where a copy goes when the file's own directory takes no new files: the
// private directory, when there is one. The working directory is not one
// (a later load may start elsewhere), nor a directory another user can
// write, where a file planted under the copy's name would stop the save or
// stand for the file at a load.
std::vector<std::string> spare_places(const char* state_home);

// Writes the copy beside the file (in dir) or else in the first spare place
// that takes it, flushed, and returns its path. Throws DiskFault with the
// fault of the last place tried when none takes it.
std::string write_copy(const FileCalls& calls, const std::string& dir, const std::vector<std::string>& spare,
                       const FileIdentity& file, std::string_view bytes, std::chrono::milliseconds limit);

// The copy of an unfinished in-place write of the file, or "": only a
// regular file of this user counts (a copy planted in a shared /tmp is not
// one).
std::string find_copy(const std::string& dir, const std::vector<std::string>& spare, const FileIdentity& file);

// Overwrites the open file in place with the bytes, from its start, cuts it to
// their length and flushes it. Room for them must have been reserved.
void overwrite(const FileCalls& calls, int fd, std::string_view bytes, std::chrono::milliseconds limit);

}  // namespace qrb::platform
