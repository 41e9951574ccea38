// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a command's tab-separated output, read back for a test.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "text/ascii.h"

namespace qrb::test {

using Row = std::map<std::string, std::string>;

// The rows of tab-separated output, each by the names of the header row.
inline std::vector<Row> rows(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> names;
    std::vector<Row> all;
    const auto split = [](const std::string& l) {
        const std::vector<std::string_view> fields = text::fields_of(l);
        return std::vector<std::string>(fields.begin(), fields.end());
    };
    if (!std::getline(in, line)) return all;
    names = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = split(line);
        EXPECT_EQ(fields.size(), names.size()) << line;
        Row row;
        for (std::size_t n = 0; n < names.size() && n < fields.size(); ++n) row[names[n]] = fields[n];
        all.push_back(row);
    }
    return all;
}

}  // namespace qrb::test
