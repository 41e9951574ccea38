// SPDX-License-Identifier: GPL-3.0-or-later
// The floor a cross-check is measured against: a flat program that only
// reads the EDI texts, interns the calls, sort-joins each QSO with the
// partner's record nearest in time and writes one row per QSO with the
// columns check writes from the log (log, band, line, time, call, locator,
// status, claimed points). It judges nothing else: no busted calls,
// locators, serials, dupes or distances.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qrb::bench {

struct FlatRecord {
    std::uint32_t own = 0, other = 0;  // interned calls
    std::int32_t minute = 0;
    std::uint32_t log = 0, line = 0;
    std::string_view text;  // the record's line
};

// The EDI record's fields: date, time, call, mode, sent report and serial,
// received report and serial, exchange, locator, points, ...
inline int split_fields(std::string_view row, std::string_view (&field)[15]) {
    int n = 0;
    while (n < 15) {
        const std::size_t semicolon = std::min(row.find(';'), row.size());
        field[n++] = row.substr(0, semicolon);
        if (semicolon == row.size()) break;
        row.remove_prefix(semicolon + 1);
    }
    return n;
}

// Minutes from 2000-01-01 of an EDI date (YYMMDD) and time (HHMM), good
// enough for ordering within one contest.
inline std::int32_t flat_minute(std::string_view date, std::string_view time) {
    auto number = [](std::string_view digits) {
        int n = 0;
        for (const char c : digits) n = n * 10 + (c - '0');
        return n;
    };
    if (date.size() < 6 || time.size() < 4) return 0;
    const int days = number(date.substr(0, 2)) * 372 + number(date.substr(2, 2)) * 31 + number(date.substr(4, 2));
    return days * 1440 + number(time.substr(0, 2)) * 60 + number(time.substr(2, 2));
}

// Returns the number of rows written.
inline long flat_check(const std::vector<std::string>& texts, std::FILE* out, int window = 10) {
    std::unordered_map<std::string_view, std::uint32_t> ids;
    auto intern = [&](std::string_view call) {
        return ids.try_emplace(call, static_cast<std::uint32_t>(ids.size())).first->second;
    };
    std::vector<FlatRecord> records;
    std::vector<std::string_view> names, bands;
    for (std::uint32_t log = 0; log < texts.size(); ++log) {
        std::string_view text = texts[log];
        std::uint32_t own = 0, line = 0;
        bool in_records = false;
        while (!text.empty()) {
            const std::size_t end = std::min(text.find('\n'), text.size());
            std::string_view row = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            ++line;
            if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
            if (row.rfind("PCall=", 0) == 0) {
                own = intern(row.substr(6));
                names.push_back(row.substr(6));
            } else if (row.rfind("PBand=", 0) == 0) {
                bands.push_back(row.substr(6));
            } else if (row.rfind("[QSORecords", 0) == 0) {
                in_records = true;
            } else if (row.rfind("[END", 0) == 0) {
                in_records = false;
            } else if (in_records) {
                std::string_view field[15];
                if (split_fields(row, field) < 11) continue;
                records.push_back({own, intern(field[2]), flat_minute(field[0], field[1]), log, line, row});
            }
        }
    }
    auto order = [](const FlatRecord& a, const FlatRecord& b) {
        if (a.own != b.own) return a.own < b.own;
        if (a.other != b.other) return a.other < b.other;
        return a.minute < b.minute;
    };
    std::sort(records.begin(), records.end(), order);
    std::string rows;
    rows.reserve(records.size() * 64);
    for (const FlatRecord& r : records) {
        // The partner's records of this station, nearest in time first.
        const FlatRecord key{r.other, r.own, r.minute - window, 0, 0, {}};
        auto found = std::lower_bound(records.begin(), records.end(), key, order);
        const bool confirmed = found != records.end() && found->own == r.other && found->other == r.own &&
                               std::abs(found->minute - r.minute) <= window;
        std::string_view field[15];
        split_fields(r.text, field);
        rows.append(names[r.log]).append("\t").append(bands[r.log]).append("\t").append(std::to_string(r.line));
        rows.append("\t").append(field[0]).append(" ").append(field[1]).append("\t").append(field[2]);
        rows.append("\t").append(field[9]).append(confirmed ? "\tconfirmed\t" : "\tnot-in-log\t");
        rows.append(field[10]).append("\n");
    }
    std::fwrite(rows.data(), 1, rows.size(), out);
    return static_cast<long>(records.size());
}

}  // namespace qrb::bench
