// SPDX-License-Identifier: GPL-3.0-or-later
// Typed file names to paths of the file system. Names arrive in CP437 and in
// upper case, as the operator typed them on a PC; the files on disk are
// UTF-8 and usually lower case. Each part of the name is matched against what
// exists: the exact name first, else a name equal apart from the case of
// A-Z (the first in byte order when several are), else the name as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qrb::platform {

struct ResolvedName {
    std::string path;     // what to open; relative names stay relative
    bool exists = false;  // the last part is there (possibly a dangling link)
};

// Throws DiskFault: bad_name for an empty name, a control byte, a drive
// letter ("A:") or a part the system refuses as too long; path_not_found when
// a directory in the name is missing or is not a directory. Both "/" and
// "\" separate directories.
ResolvedName resolve_name(std::string_view typed);

// The name of the directory a path lies in ("" for the current one), and a
// name inside a directory given that way.
std::string dir_of(const std::string& path);
std::string join_path(const std::string& dir, const std::string& name);

// The plain files of a directory whose names end in `ending` (A-Z in any
// case), in byte order, at most `most` of them; none when it cannot be read.
std::vector<std::string> files_ending_in(const std::string& dir, std::string_view ending, size_t most);

}  // namespace qrb::platform
