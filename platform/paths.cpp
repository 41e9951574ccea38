#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/errcodes.h"
#include "platform/faults.h"

namespace {


// DOS names carried no control characters, and a drive letter means nothing
// here: both are refused rather than turned into odd file names.
std::string nativetext(std::string_view typed) {
    // Blanks around a name are no part of it, as on DOS: "LOG.DAT " is
    // LOG.DAT, and a name of blanks alone is no name.
    while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    if (typed.empty()) diskfault(diskcodes::badname);
    for (const unsigned char byte : typed)
        if (byte < 32) diskfault(diskcodes::badname);
    const auto isletter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (typed.size() >= 2 && isletter(typed[0]) && typed[1] == ':') diskfault(diskcodes::badname);
    std::string text = cp437toutf8(typed);
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

std::vector<std::string> partsof(const std::string& text) {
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

bool samefolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool isdirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of dir whose name differs from part only in case.
std::optional<std::string> foldedmatch(const std::string& dir, const std::string& part, bool wantdirectory) {
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!listing) return std::nullopt;  // unreadable: the name as typed will fail on its own
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!samefolded(name, part)) continue;
        if (wantdirectory && !isdirectory(joinpath(dir, name))) continue;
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
    if (errno == ENOTDIR) diskfault(diskcodes::pathnotfound);
    diskfault(diskcode(errno));
}

}  // namespace

std::string dirof(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joinpath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

ResolvedName resolvename(std::string_view typed) {
    const std::string text = nativetext(typed);
    const std::vector<std::string> parts = partsof(text);
    std::string dir = text.front() == '/' ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        std::string name = parts[i];
        bool found = present(joinpath(dir, name));
        if (!found) {
            if (const auto match = foldedmatch(dir, name, !last)) {
                name = *match;
                found = true;
            }
        }
        const std::string path = joinpath(dir, name);
        if (last) return {path, found};
        if (!found || !isdirectory(path)) diskfault(diskcodes::pathnotfound);
        dir = path;
    }
    diskfault(diskcodes::badname);  // partsof never gives an empty list
}
