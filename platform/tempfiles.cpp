// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tempfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/paths.h"
#include "text/ascii.h"

namespace qrb::platform {

namespace {

constexpr std::string_view temp_prefix = ".qrbtally-";
constexpr std::string_view temp_suffix = ".tmp";

// A number of the name: a process id or a serial, at most 20 digits.
bool name_number(std::string_view text) { return text.size() <= 20 && text::all_digits(text); }

// .qrbtally-PID-N.tmp and nothing else.
bool temp_file_name(std::string_view name) {
    if (name.size() <= temp_prefix.size() + temp_suffix.size() || name.substr(0, temp_prefix.size()) != temp_prefix ||
        name.substr(name.size() - temp_suffix.size()) != temp_suffix)
        return false;
    name = name.substr(temp_prefix.size(), name.size() - temp_prefix.size() - temp_suffix.size());
    const size_t dash = name.find('-');
    return dash != std::string_view::npos && name_number(name.substr(0, dash)) && name_number(name.substr(dash + 1));
}

}  // namespace

template <class OpenNew>
void TempFile::make(const std::string& dir, OpenNew open_new) {
    // Pages of a site are written from several threads at once.
    static std::atomic<unsigned> serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = join_path(dir, std::string(temp_prefix) + std::to_string(::getpid()) + "-" + std::to_string(++serial) +
                                   std::string(temp_suffix));
        file_.reset(open_new(path_.c_str()));
        if (!file_.open()) {
            if (errno == EEXIST) continue;
            break;
        }
        lock_.reset(::dup(file_.get()));
        if (!lock_.open()) {
            const int error = errno;
            ::unlinkat(dir_fd_, path_.c_str(), 0);
            file_.reset(-1);
            errno = error;
            break;
        }
        // Another save's clean-up may have taken the new file's lock first, or
        // removed the file between its creation and the lock: then it is that
        // save's to remove, and another name is tried.
        if (try_lock(lock_.get(), true) != Lock::held && still_named(lock_.get(), dir_fd_, path_)) return;
        file_.reset(-1);
        lock_.reset(-1);
        errno = EEXIST;
    }
    error_ = errno != 0 ? errno : EIO;
}

namespace {

constexpr int new_file_flags = O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC;

}  // namespace

TempFile::TempFile(const FileCalls& calls, const std::string& dir) {
    make(dir, [&](const char* path) { return calls.open(path, new_file_flags, 0666); });
}

TempFile::TempFile(int dir_fd) : dir_fd_(dir_fd) {
    make("", [&](const char* name) { return ::openat(dir_fd, name, new_file_flags, 0666); });
}

TempFile::~TempFile() {
    if (error_ == 0 && !kept_) ::unlinkat(dir_fd_, path_.c_str(), 0);
}

void remove_left_temp_files(const std::string& dir) {
    const Descriptor folder(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.open()) remove_left_temp_files(folder.get());
}

void remove_left_temp_files(int dir_fd) {
    // A listing of its own: closedir() closes the descriptor it reads.
    DIR* listing = ::fdopendir(::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing))
        if (temp_file_name(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    for (const std::string& name : names) {
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        Descriptor file(::openat(dir_fd, name.c_str(), O_RDONLY | flags));
        if (!file.open()) file.reset(::openat(dir_fd, name.c_str(), O_WRONLY | flags));
        struct stat st {};
        if (!file.open() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Checked again under the lock: the name may have been removed and
        // made anew since it was opened.
        if (try_lock(file.get(), true) == Lock::taken && still_named(file.get(), dir_fd, name))
            ::unlinkat(dir_fd, name.c_str(), 0);
    }
}

}  // namespace qrb::platform
