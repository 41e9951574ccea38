// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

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

// Opened without following a link, and without waiting on a FIFO put there.
constexpr int look_flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// True when name in the folder is a regular file (not a link) holding
// exactly bytes.
// Whether the file holds the pieces' bytes, one after another; compared a
// block at a time, so that a file of hundreds of MB is never held whole.
bool holds(int folder, const std::string& name, const std::vector<std::string_view>& pieces) {
    const platform::Descriptor file(::openat(folder, name.c_str(), look_flags));
    if (!file.open()) return false;
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) != size)
        return false;
    std::string block(std::min<std::size_t>(size, std::size_t{1} << 20), '\0');
    for (std::string_view piece : pieces) {
        while (!piece.empty()) {
            const ssize_t n = ::read(file.get(), block.data(), std::min(block.size(), piece.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            const auto got = static_cast<std::size_t>(n);
            if (piece.substr(0, got) != std::string_view(block.data(), got)) return false;
            piece.remove_prefix(got);
        }
    }
    return true;
}

std::string parent_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
}

std::string base_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool is_link(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// The folder (a name of the writer's own form, "" for the directory on
// root) opened to read from root, one part at a time, never through a link
// and never made, each kept in `opened` by its name; its descriptor, -1
// when it is not there as a folder.
int look_up(int root, const std::string& folder, std::map<std::string, platform::Descriptor>& opened) {
    if (folder.empty()) return root;
    const auto [found, first] = opened.try_emplace(folder);
    if (first) {
        const int parent = look_up(root, parent_of(folder), opened);
        if (parent >= 0)
            found->second.reset(::openat(parent, base_of(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return found->second.get();
}

// The bytes as the file `name` of the folder open on `folder`, whole: to a
// temporary file beside it, then renamed over the name.
std::string write_whole_at(int folder, const std::string& name, const std::vector<std::string_view>& pieces,
                           bool owner_only = false) {
    static const platform::FileCalls calls = platform::system_file_calls();
    platform::TempFile temp(folder);
    if (temp.error() != 0) return std::string("cannot be written: ") + std::strerror(temp.error());
    if (owner_only && ::fchmod(temp.fd(), S_IRUSR | S_IWUSR) != 0)
        return std::string("cannot be made private: ") + std::strerror(errno);
    try {
        for (const std::string_view piece : pieces) platform::write_all(calls, temp.fd(), piece, platform::default_device_limit);
        temp.close();
    } catch (const platform::DiskFault&) {
        return std::string("cannot be written: ") + std::strerror(errno);
    }
    if (::renameat(folder, temp.path().c_str(), folder, name.c_str()) != 0)
        return std::string("cannot be replaced: ") + std::strerror(errno);
    temp.keep();
    return "";
}

}  // namespace

std::string write_whole(const std::string& path, std::string_view bytes) {
    const std::string dir = platform::dir_of(path);
    const platform::Descriptor folder(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.open()) return std::string("cannot be written: ") + std::strerror(errno);
    return write_whole_at(folder.get(), base_of(path), {bytes});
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

SiteWriter::SiteWriter(std::string dir, std::chrono::milliseconds wait) : dir_(std::move(dir)) {
    std::error_code error;
    std::filesystem::create_directories(dir_, error);
    root_.reset(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (error || !root_.open()) {
        const std::string why = error ? error.message() : std::strerror(errno);
        say(dir_ + ": cannot be made a directory: " + why);
        return;
    }
    if (::faccessat(root_.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
        say(dir_ + ": cannot be written: " + std::strerror(errno));
        return;
    }
    // One run at a time: a second one waits for the first to end, a while.
    const platform::Deadline deadline(wait);
    while (platform::try_lock(root_.get(), true) == platform::Lock::held) {
        if (deadline.passed()) {
            say(dir_ + ": another run is writing this site (it holds the folder's lock); nothing was written");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(deadline.slice(50)));
    }
    usable_ = true;
}

const SiteWriter::Folder& SiteWriter::reach(const std::string& folder, bool make) {
    const auto [found, first] = folders_.try_emplace(folder);
    Folder& entry = found->second;
    if (!first) return entry;
    if (folder.empty()) {
        entry.fd = root_.get();
        return entry;
    }
    const Folder& parent = reach(parent_of(folder), make);
    if (parent.fd < 0) {
        entry.why = parent.why;
        return entry;
    }
    const std::string name = base_of(folder);
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    entry.opened.reset(::openat(parent.fd, name.c_str(), flags));
    if (!entry.opened.open() && errno == ENOENT && make && (::mkdirat(parent.fd, name.c_str(), 0777) == 0 || errno == EEXIST))
        entry.opened.reset(::openat(parent.fd, name.c_str(), flags));
    if (entry.opened.open()) {
        entry.fd = entry.opened.get();
        return entry;
    }
    const int error = errno;
    const std::string path = dir_ + "/" + folder;
    if (is_link(parent.fd, name))
        entry.why = path + ": is a link; a folder of the site is never followed, and nothing was written into it";
    else if (error == ENOTDIR)
        entry.why = path + ": is not a folder; nothing was written into it";
    else
        entry.why = path + ": cannot be made: " + std::strerror(error);
    return entry;
}

bool SiteWriter::put(const std::string& name, const std::vector<std::string_view>& pieces, bool owner_only) {
    int folder = -1;
    std::string problem;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        const Folder& reached = reach(parent_of(name), true);
        sweep(parent_of(name), reached.fd);
        folder = reached.fd;
        problem = reached.why;
    }
    const std::string base = base_of(name);
    // A page the run would not change is left as it is: no write, and the
    // file keeps its time, so a copy to a web server sends only what changed.
    if (problem.empty() && holds(folder, base, pieces)) return true;
    if (problem.empty())
        if (const std::string why = write_whole_at(folder, base, pieces, owner_only); !why.empty())
            problem = dir_ + "/" + name + ": " + why;
    if (problem.empty()) return true;
    const std::lock_guard<std::mutex> hold(mutex_);
    say(problem);
    return false;
}

void SiteWriter::sweep(const std::string& folder, int fd) {
    if (fd < 0 || !swept_.insert(folder).second) return;
    platform::remove_left_temp_files(fd);
}

bool SiteWriter::write(const std::string& name, std::string_view bytes, bool owner_only) {
    return write(name, std::vector<std::string_view>{bytes}, owner_only);
}

bool SiteWriter::write(const std::string& name, const std::vector<std::string_view>& pieces, bool owner_only) {
    if (!usable_) return false;
    if (!own_name(name) || name == manifest_name) {
        const std::lock_guard<std::mutex> hold(mutex_);
        say(dir_ + "/" + name + ": not a name of the site");
        return false;
    }
    if (!put(name, pieces, owner_only)) return false;
    const std::lock_guard<std::mutex> hold(mutex_);
    written_.insert(name);
    return true;
}

bool SiteWriter::keep(const std::string& name, std::string_view bytes) {
    if (!usable_) return false;
    if (!own_name(name) || name == manifest_name) {
        const std::lock_guard<std::mutex> hold(mutex_);
        say(dir_ + "/" + name + ": not a name of the site");
        return false;
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        kept_.insert(name);
    }
    return put(name, {bytes}, true);
}

std::optional<std::string> SiteWriter::file_text(const std::string& name, std::size_t largest, std::string_view kind,
                                                 std::string& why) {
    why.clear();
    std::map<std::string, platform::Descriptor> folders;
    const std::string base = base_of(name), path = dir_ + "/" + name;
    const int folder = look_up(root_.get(), parent_of(name), folders);
    if (folder < 0) return std::nullopt;
    const platform::Descriptor file(::openat(folder, base.c_str(), look_flags));
    if (!file.open()) {
        if (errno == ENOENT) return std::nullopt;
        why = path + ": " +
              (is_link(folder, base) ? "is a link, not the site's " + std::string(kind)
                                     : std::string("cannot be read: ") + std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        why = path + ": is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::size_t>(info.st_size) > largest) {
        why = path + ": is larger than any " + std::string(kind);
        return std::nullopt;
    }
    try {
        return platform::read_to_end(file.get(), largest);
    } catch (const platform::DiskFault&) {
        why = path + ": cannot be read whole";
        return std::nullopt;
    }
}

std::optional<std::string> SiteWriter::manifest_text(std::string& why) {
    return file_text(manifest_name, largest_manifest, "manifest", why);
}

std::string SiteWriter::first_missing(const std::set<std::string>& names) {
    std::map<std::string, platform::Descriptor> folders;
    for (const std::string& name : names) {
        const int folder = look_up(root_.get(), parent_of(name), folders);
        struct stat info {};
        if (folder < 0 || ::fstatat(folder, base_of(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            return name;
    }
    return "";
}

std::set<std::string> SiteWriter::listed() {
    if (manifest_refused_) return {};
    std::string why;
    const std::optional<std::string> text = manifest_text(why);
    if (!text) {
        // None is the first run's; one refused is said once.
        if (!why.empty()) {
            say(why + "; the site is written anew, and nothing an earlier run wrote is removed");
            manifest_refused_ = true;
        }
        return {};
    }
    std::set<std::string> names;
    for (std::size_t start = 0; start < text->size();) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(start, end - start);
        if (own_name(line)) names.insert(line);
        start = end + 1;
    }
    return names;
}

bool SiteWriter::put_listing(const std::set<std::string>& names) {
    std::string listing;
    for (const std::string& name : names) listing += name + "\n";
    // Readable by the owner alone: it names every page, private ones too.
    return put(manifest_name, {listing}, true);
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
    // The last run's names, with those this run announced.
    const std::set<std::string> last = listed();
    std::sort(problems_.begin(), problems_.end());
    // A run with a failed write removes nothing and keeps the last run's
    // names listed, so a later run can still remove them.
    const bool clean = problems_.empty();
    std::set<std::string> listing = written_;
    if (!clean) listing.insert(last.begin(), last.end());
    for (const std::string& name : kept_) listing.erase(name);
    if (!put_listing(listing) || !clean) return false;
    for (const std::string& name : last)
        if (!written_.contains(name) && !kept_.contains(name)) remove(name);
    return problems_.empty();
}

void SiteWriter::remove(const std::string& name) {
    // Only a file (or a link) of that name, reached through the folders as
    // the writer opened them: never a directory put there since, nor
    // anything through a folder that is now a link.
    const Folder& folder = reach(parent_of(name), false);
    if (folder.fd < 0) return;
    sweep(parent_of(name), folder.fd);
    const std::string base = base_of(name);
    struct stat info {};
    if (::fstatat(folder.fd, base.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode)) return;
    if (::unlinkat(folder.fd, base.c_str(), 0) != 0 && errno != ENOENT)
        say(dir_ + "/" + name + ": cannot be removed: " + std::strerror(errno));
    // Its folders, once empty.
    for (std::string emptied = parent_of(name); !emptied.empty(); emptied = parent_of(emptied)) {
        const Folder& above = reach(parent_of(emptied), false);
        if (above.fd < 0 || ::unlinkat(above.fd, base_of(emptied).c_str(), AT_REMOVEDIR) != 0) break;
    }
}

}  // namespace qrb::report
