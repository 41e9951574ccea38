// SPDX-License-Identifier: GPL-3.0-or-later
// What the check command's tests share: its tab-separated output read back
// by the names of the header row, and small EDI logs written by hand.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qrb::test {

using CheckRow = std::map<std::string, std::string>;

// The rows of tab-separated output, each by the names of the header row;
// every row must have the header's fields.
inline std::vector<CheckRow> check_rows(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> names;
    std::vector<CheckRow> all;
    const auto split = [](const std::string& l) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (;;) {
            const std::size_t tab = l.find('\t', at);
            fields.push_back(l.substr(at, tab - at));
            if (tab == std::string::npos) return fields;
            at = tab + 1;
        }
    };
    if (!std::getline(in, line)) return all;
    names = split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = split(line);
        EXPECT_EQ(fields.size(), names.size()) << line;
        CheckRow row;
        for (std::size_t n = 0; n < names.size() && n < fields.size(); ++n) row[names[n]] = fields[n];
        all.push_back(row);
    }
    return all;
}

// One EDI log of a contest: its header and QSO records as written.
inline std::string edi_log(const std::string& call, const std::string& section, const std::string& band,
                           const std::string& locator, const std::vector<std::string>& records,
                           const std::string& header = "TDate=20260502;20260503\n") {
    std::string text = "[REG1TEST;1]\n" + header + "PCall=" + call + "\nPWWLo=" + locator + "\nPBand=" + band +
                       "\nPSect=" + section + "\n[QSORecords]\n";
    for (const std::string& r : records) text += r + "\n";
    return text + "[END;]\n";
}

}  // namespace qrb::test
