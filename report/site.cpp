// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/devicewait.h"
#include "platform/faults.h"
#include "platform/fileio.h"
#include "platform/filecalls.h"
#include "platform/paths.h"
#include "platform/tempfiles.h"
#include "text/ascii.h"

namespace qrb::report {

namespace {

bool name_byte(char c) { return text::is_letter_or_digit(c) || c == '_' || c == '-' || c == '.'; }

// True when path is a regular file (not a link) holding exactly bytes.
bool holds(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) == bytes.size();
    std::string held(same ? bytes.size() : 0, '\0');
    std::size_t got = 0;
    while (same && got < held.size()) {
        const ssize_t n = ::read(fd, held.data() + got, held.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) same = false;
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(fd);
    return same && held == bytes;
}

std::string parent_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
}

}  // namespace

std::string write_whole(const std::string& path, std::string_view bytes) {
    static const platform::FileCalls calls = platform::system_file_calls();
    platform::TempFile temp(calls, platform::dir_of(path));
    if (temp.error() != 0) return std::string("cannot be written: ") + std::strerror(temp.error());
    try {
        platform::write_all(calls, temp.fd(), bytes, platform::default_device_limit);
        temp.close();
    } catch (const platform::DiskFault&) {
        return std::string("cannot be written: ") + std::strerror(errno);
    }
    if (::rename(temp.path().c_str(), path.c_str()) != 0)
        return std::string("cannot be replaced: ") + std::strerror(errno);
    temp.keep();
    return "";
}

bool linked_folder(const std::string& dir, const std::string& folder) {
    std::error_code error;
    for (std::string part = folder; !part.empty(); part = parent_of(part))
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(dir + "/" + part, error))) return true;
    return false;
}

bool own_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part)
            if (!name_byte(c)) return false;
        start = end + 1;
    }
    return true;
}

SiteWriter::SiteWriter(std::string dir) : dir_(std::move(dir)) {
    std::error_code error;
    std::filesystem::create_directories(dir_, error);
    if (error || !std::filesystem::is_directory(dir_, error)) {
        say(dir_ + ": cannot be made a directory" + (error ? ": " + error.message() : ""));
        return;
    }
    usable_ = true;
}

bool SiteWriter::put(const std::string& name, std::string_view bytes) {
    const std::string path = dir_ + "/" + name;
    std::string folder_problem;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        folder_problem = prepare(parent_of(name));
    }
    // A page the run would not change is left as it is: no write, and the
    // file keeps its time, so a copy to a web server sends only what changed.
    if (holds(path, bytes)) return true;
    std::string problem = folder_problem;
    if (problem.empty())
        if (const std::string why = write_whole(path, bytes); !why.empty()) problem = path + ": " + why;
    if (problem.empty()) return true;
    const std::lock_guard<std::mutex> hold(mutex_);
    say(problem);
    return false;
}

void SiteWriter::sweep(const std::string& folder) {
    if (!swept_.insert(folder).second || linked_folder(dir_, folder)) return;
    platform::remove_left_temp_files(folder.empty() ? dir_ : dir_ + "/" + folder);
}

const std::string& SiteWriter::prepare(const std::string& folder) {
    const auto [found, first] = folders_.try_emplace(folder);
    if (!first) return found->second;
    sweep(folder);
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(dir_ + "/" + folder, error);
    if (error) found->second = dir_ + "/" + folder + ": cannot be made: " + error.message();
    return found->second;
}

bool SiteWriter::write(const std::string& name, std::string_view bytes) {
    if (!usable_) return false;
    if (!own_name(name) || name == manifest_name) {
        const std::lock_guard<std::mutex> hold(mutex_);
        say(dir_ + "/" + name + ": not a name of the site");
        return false;
    }
    if (!put(name, bytes)) return false;
    const std::lock_guard<std::mutex> hold(mutex_);
    written_.insert(name);
    return true;
}

std::set<std::string> SiteWriter::listed() const {
    std::set<std::string> names;
    std::ifstream in(dir_ + "/" + manifest_name);
    for (std::string line; std::getline(in, line);)
        if (own_name(line)) names.insert(line);
    return names;
}

bool SiteWriter::put_listing(const std::set<std::string>& names) {
    std::string listing;
    for (const std::string& name : names) listing += name + "\n";
    return put(manifest_name, listing);
}

bool SiteWriter::announce(const std::vector<std::string>& names) {
    if (!usable_) return false;
    std::set<std::string> listing = listed();
    for (const std::string& name : names)
        if (own_name(name) && name != manifest_name) listing.insert(name);
    return put_listing(listing);
}

bool SiteWriter::finish() {
    if (!usable_) return false;
    std::sort(problems_.begin(), problems_.end());
    // The last run's names, with those this run announced.
    const std::set<std::string> last = listed();
    // A run with a failed write removes nothing and keeps the last run's
    // names listed, so a later run can still remove them.
    const bool clean = problems_.empty();
    std::set<std::string> listing = written_;
    if (!clean) listing.insert(last.begin(), last.end());
    if (!put_listing(listing) || !clean) return false;
    for (const std::string& name : last) {
        if (written_.contains(name)) continue;
        const std::string path = dir_ + "/" + name;
        std::error_code error;
        // Only a file (or a link) of that name: never a directory put there
        // since, nor anything reached through a folder that is now a link.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) continue;
        if (linked_folder(dir_, parent_of(name))) continue;
        sweep(parent_of(name));
        if (!std::filesystem::remove(path, error) && error) say(path + ": cannot be removed: " + error.message());
        for (std::string parent = parent_of(name); !parent.empty(); parent = parent_of(parent))
            if (::rmdir((dir_ + "/" + parent).c_str()) != 0) break;
    }
    return problems_.empty();
}

}  // namespace qrb::report
