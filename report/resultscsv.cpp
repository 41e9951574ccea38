// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/resultscsv.h"

#include "crosscheck/resultcolumns.h"
#include "report/escape.h"

namespace qrb::report {

namespace {

// Turns the standings into the text of a CSV file. results_csv takes its columns from the list
// crosscheck keeps for the csv writer, writes their headings, then a row per entry and a row per
// sum of bands. All rows go through one CsvRow, which appends to the output string it was given
// and passes each cell through csv_field for escaping and quoting.
class CsvRow {
public:
    explicit CsvRow(std::string& out) : out_(out) {}
    void add(std::string_view text) {
        if (started_) out_ += ',';
        // A flag, not a look at the text so far, so that an empty first field is still followed by
        // its comma.
        started_ = true;
        out_ += csv_field(text);
    }
    void add(long value) { add(std::to_string(value)); }
    void end() {
        out_ += "\r\n";
        started_ = false;
    }

private:
    std::string& out_;
    bool started_ = false;
};

}  // namespace

std::string csv_field(std::string_view text) {
    std::string field = shown_text(text);
    // shown_text() has already turned a tab or CR into \x09 or \x0D.
    if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
        field.insert(0, 1, '\'');
    // Tested after the apostrophe is in place, so both can apply: =1,2 becomes "'=1,2".
    const bool quote = field.find_first_of(",\"") != std::string::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) return field;
    std::string quoted = "\"";
    for (const char c : field) {
        // A quote inside is doubled: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string results_csv(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs) {
    using crosscheck::ResultWriter;
    const std::vector<crosscheck::ResultColumn>& columns = crosscheck::result_columns(ResultWriter::csv);
    std::string out;
    out.reserve(256 + standings.entries.size() * 120);
    CsvRow row(out);
    for (const crosscheck::ResultColumn& column : columns) row.add(column.heading);
    row.end();
    const auto write = [&](const crosscheck::ResultRow& result) {
        for (const crosscheck::ResultColumn& column : columns) row.add(column.cell(result, ResultWriter::csv).text);
        row.end();
    };
    // A row carries either an entry's tally or a sum, and the other pointer is null.
    for (const Entry& entry : standings.entries) write({logs, standings.ranked, &entry.tally, nullptr});
    // The sums of the bands after them, their band the bands summed.
    for (const crosscheck::EntrantTally& sum : standings.sums) write({logs, standings.ranked, nullptr, &sum});
    return out;
}

}  // namespace qrb::report
