// SPDX-License-Identifier: GPL-3.0-or-later
// A results site as tests read it: every file with its bytes and time, and
// the lines of its store of private names as the manager reads them.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/tempfolder.h"

namespace qrb::test {

// Every file of the site with its bytes and modification time.
inline std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> site_files(
    const std::filesystem::path& site) {
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site))
        if (entry.is_regular_file())
            all[std::filesystem::relative(entry.path(), site).string()] = {file_bytes(entry.path()),
                                                                           std::filesystem::last_write_time(entry.path())};
    return all;
}

// The fields of each station's line of a store of private names (key,
// name, call, pages...): the comments and empty lines left out.
inline std::vector<std::vector<std::string>> private_store_lines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        lines.push_back(std::move(fields));
    }
    return lines;
}

}  // namespace qrb::test
