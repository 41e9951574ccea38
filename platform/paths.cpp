// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/errcodes.h"
#include "platform/faults.h"
#include "text/ascii.h"

namespace qrb::platform {

namespace {


// DOS names carried no control characters, and a drive letter means nothing
// here: both are refused rather than turned into odd file names.
std::string native_text(std::string_view typed) {
    // Blanks around a name are no part of it, as on DOS: "LOG.DAT " is
    // LOG.DAT, and a name of blanks alone is no name.
    while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    if (typed.empty()) disk_fault(disk_codes::bad_name);
    for (const unsigned char byte : typed)
        if (byte < 32) disk_fault(disk_codes::bad_name);
    const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (typed.size() >= 2 && is_letter(typed[0]) && typed[1] == ':') disk_fault(disk_codes::bad_name);
    std::string text = cp437_to_utf8(typed);
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

std::vector<std::string> parts_of(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text) {
        if (c != '/') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    if (!part.empty()) parts.push_back(part);
    // "LOGS/" names the directory itself, as does "/" alone.
    if (parts.empty() || text.back() == '/') parts.push_back(".");
    return parts;
}

bool same_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of dir whose name differs from part only in case.
std::optional<std::string> folded_match(const std::string& dir, const std::string& part, bool want_directory) {
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!listing) return std::nullopt;  // unreadable: the name as typed will fail on its own
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!same_folded(name, part)) continue;
        if (want_directory && !is_directory(join_path(dir, name))) continue;
        if (!best || name < *best) best = name;
    }
    ::closedir(listing);
    return best;
}

// Whether dir/part exists (lstat: a dangling link counts). Faults other than
// "not there" are raised as they are.
bool present(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return true;
    if (errno == ENOENT) return false;
    if (errno == ENOTDIR) disk_fault(disk_codes::path_not_found);
    disk_fault(disk_code(errno));
}

}  // namespace

std::string dir_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string join_path(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

ResolvedName resolve_name(std::string_view typed) {
    const std::string text = native_text(typed);
    const std::vector<std::string> parts = parts_of(text);
    std::string dir = text.front() == '/' ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        std::string name = parts[i];
        bool found = present(join_path(dir, name));
        if (!found) {
            if (const auto match = folded_match(dir, name, !last)) {
                name = *match;
                found = true;
            }
        }
        const std::string path = join_path(dir, name);
        if (last) return {path, found};
        if (!found || !is_directory(path)) disk_fault(disk_codes::path_not_found);
        dir = path;
    }
    disk_fault(disk_codes::bad_name);  // parts_of never gives an empty list
}

std::vector<std::string> files_ending_in(const std::string& dir, std::string_view ending, size_t most) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= ending.size() || !text::same_ignoring_case(name.substr(name.size() - ending.size()), ending))
            continue;
        struct stat st {};
        const std::string path = join_path(dir, std::string(name));
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(path);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    if (names.size() > most) names.resize(most);
    return names;
}

}  // namespace qrb::platform
