// Typed file names to paths of the file system. Names arrive in CP437 and in
// upper case, as the operator typed them on a PC; the files on disk are
// UTF-8 and usually lower case. Each part of the name is matched against what
// exists: the exact name first, else a name equal apart from the case of
// A-Z (the first in byte order when several are), else the name as typed.
#pragma once

#include <string>
#include <string_view>

struct ResolvedName {
    std::string path;     // what to open; relative names stay relative
    bool exists = false;  // the last part is there (possibly a dangling link)
};

// Throws DiskFault: badname for an empty name, a control byte, a drive
// letter ("A:") or a part the system refuses as too long; pathnotfound when
// a directory in the name is missing or is not a directory. Both "/" and
// "\" separate directories.
ResolvedName resolvename(std::string_view typed);

// The name of the directory a path lies in ("" for the current one), and a
// name inside a directory given that way.
std::string dirof(const std::string& path);
std::string joinpath(const std::string& dir, const std::string& name);
