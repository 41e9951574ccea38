// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/since.h"

#include <cstdio>
#include <memory>

#include "crosscheck/checkreport.h"
#include "edi/linereader.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::cli {

namespace {

// The columns of a QSO row that the comparison reads.
enum Column : std::size_t { log_column = 0, band_column = 1, time_column = 4, call_column = 5, status_column = 8,
                            // The count of fields in a row. Both readers of rows compare against
                            // it before indexing, so the column numbers here stay in range.
                            points_column = 9, columns = 12 };

// An earlier run's output is at most as large as the logs it checked,
// which a run refuses past 2 GiB.
constexpr std::uint64_t largest_output = 4ULL << 30;

// A QSO by what its log says of it, the same from run to run.
std::string key_of(const std::vector<std::string_view>& fields) {
    std::string key;
    // The tab after each field keeps the boundaries: without it "AB" then "C" would give the same
    // key as "A" then "BC". Status and points stay out, since they are what may differ between
    // runs.
    for (const Column c : {log_column, band_column, time_column, call_column}) {
        key += text::uppercase(fields[c]);
        key += '\t';
    }
    return key;
}

// Tells apart QSOs with equal keys by their order: the first gets 1, the second 2. Both runs must
// count the same way for copies to pair up.
std::string numbered(const std::string& key, long n) { return key + std::to_string(n); }

}  // namespace

std::string since_columns() { return std::string(crosscheck::check_row_columns) + "\twas-status\twas-points"; }

// Returns nothing, with the reason in why, at the first line that does not fit; rows read up to
// then are dropped. A file of the header row alone is accepted and holds no rows.
std::optional<EarlierRows> EarlierRows::read(const std::string& path, std::string& why) {
    std::string opening;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(edi::open_regular(path, opening), std::fclose);
    if (!in) {
        why = text::printable(path) + ": " + opening;
        return std::nullopt;
    }
    edi::LineReader reader(in.get(), {1 << 16, largest_output, edi::NotText::nul});
    EarlierRows earlier;
    std::unordered_map<std::string, long> counts;
    const auto refuse = [&](long line, const std::string& what) {
        why = text::printable(path) + ":" + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    std::string_view line;
    edi::LineReader::Got got = edi::LineReader::Got::line;
    while ((got = reader.next(line)) == edi::LineReader::Got::line) {
        if (reader.cut()) return refuse(reader.number(), edi::too_long_line(reader));
        if (reader.number() == 1) {
            if (line != crosscheck::check_row_columns)
                return refuse(1, "not the QSO rows of qrbtally check: its first line is not their header row");
            continue;
        }
        const std::vector<std::string_view> fields = text::fields_of(line);
        if (fields.size() != columns)
            return refuse(reader.number(), "not a QSO row of qrbtally check: " + std::to_string(fields.size()) +
                                               " fields, not " + std::to_string(columns));
        const std::string key = key_of(fields);
        // The value is the index the row is about to get, so this must come before the push_back
        // below.
        earlier.by_key_.emplace(numbered(key, ++counts[key]), earlier.rows_.size());
        // Rows are kept as offsets because all_ may move its bytes as it grows, which would leave
        // views dangling. No separator is stored between rows.
        const std::size_t begin = earlier.all_.size();
        earlier.all_.append(line);
        earlier.rows_.push_back({begin, earlier.all_.size(), false});
    }
    if (got != edi::LineReader::Got::end) return refuse(reader.number() + 1, edi::why_stopped(reader, got));
    // With no line read, the header test in the loop never ran.
    if (reader.number() == 0) {
        why = text::printable(path) + ": empty: not the QSO rows of qrbtally check";
        return std::nullopt;
    }
    return earlier;
}

// The counts in seen_ and the met marks last from call to call, so rows may come in pieces, but
// each row only once: given again, a single QSO would be looked up as copy 2 and reported as new.
std::string EarlierRows::changed(std::string_view rows) {
    std::string out;
    while (!rows.empty()) {
        const std::size_t end = rows.find('\n');
        const std::string_view row = rows.substr(0, end);
        rows.remove_prefix(end == std::string_view::npos ? rows.size() : end + 1);
        const std::vector<std::string_view> fields = text::fields_of(row);
        if (fields.size() != columns) continue;
        const std::string key = key_of(fields);
        const auto found = by_key_.find(numbered(key, ++seen_[key]));
        std::string_view was_status, was_points;
        if (found != by_key_.end()) {
            Row& earlier = rows_[found->second];
            // Set before the comparison, so that an unchanged row is not listed by gone() either.
            earlier.met = true;
            const std::vector<std::string_view> old =
                text::fields_of(std::string_view(all_).substr(earlier.begin, earlier.end - earlier.begin));
            if (old[status_column] == fields[status_column] && old[points_column] == fields[points_column]) continue;
            was_status = old[status_column];
            was_points = old[points_column];
        }
        // A QSO without an earlier row gets both added columns empty.
        out.append(row).append("\t").append(was_status).append("\t").append(was_points).append("\n");
    }
    return out;
}

// Meaningful only after the last call of changed(), since a row not yet met counts as gone.
std::string EarlierRows::gone() const {
    std::string out;
    for (const Row& row : rows_) {
        if (row.met) continue;
        const std::vector<std::string_view> fields =
            text::fields_of(std::string_view(all_).substr(row.begin, row.end - row.begin));
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (c > 0) out += '\t';
            // An earlier row with status S and 50 points comes out with "gone" as status, 50 still
            // under points, then S and 50 in the added columns.
            out.append(c == status_column ? std::string_view("gone") : fields[c]);
        }
        out.append("\t").append(fields[status_column]).append("\t").append(fields[points_column]).append("\n");
    }
    return out;
}

}  // namespace qrb::cli
