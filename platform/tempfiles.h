// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary files of saves, .qrbtally-PID-N.tmp in the directory of the
// file they will become. Each is locked for as long as its save runs, so a
// temporary file that a save is writing can be told from one that a killed
// save left behind, and only those are removed.
#pragma once

#include <fcntl.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/fileio.h"

namespace qrb::platform {

class TempFile {
public:
    // Creates a new temporary file in dir, opened for writing and locked;
    // error() is the errno when none could be made.
    TempFile(const FileCalls& calls, const std::string& dir);
    // The same in the directory open on dir_fd, which the caller keeps open
    // while the file lives: nothing in the way to it is looked up again,
    // so a folder swapped for a link since it was opened is not followed.
    // path() is then the file's name in that directory.
    explicit TempFile(int dir_fd);
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // Removes the file unless it was kept.
    ~TempFile();
    const std::string& path() const { return path_; }
    int fd() const { return file_.get(); }
    int error() const { return error_; }
    // Writes the whole content, flushes it and closes the descriptor written
    // to; the lock stays until the end.
    void write_flushed(const FileCalls& calls, std::string_view bytes, std::chrono::milliseconds limit) {
        platform::write_flushed(calls, file_, bytes, limit);
    }
    // Closes the descriptor written to, unflushed; the lock stays until the end.
    void close() { file_.close(); }
    // The file was renamed to what it was made for: it is not removed.
    void keep() { kept_ = true; }

private:
    // Makes the file through open_new(name), which opens a new name for
    // writing, O_EXCL.
    template <class OpenNew>
    void make(const std::string& dir, OpenNew open_new);

    int dir_fd_ = AT_FDCWD;  // what path_ is relative to
    std::string path_;
    Descriptor file_;
    Descriptor lock_;  // the same open file, so that the lock outlives close()
    int error_ = 0;
    bool kept_ = false;
};

// Removes the temporary files of this program's name pattern in dir whose
// lock can be taken: those that no running save holds. Nothing else is
// touched, and a file that cannot be removed is left.
void remove_left_temp_files(const std::string& dir);
// The same in the directory open on dir_fd.
void remove_left_temp_files(int dir_fd);

}  // namespace qrb::platform
