// SPDX-License-Identifier: GPL-3.0-or-later
// "check --since FILE": the QSO rows of this run set against an earlier
// run's output, so a manager (or a robot mailing the entrants) sees only
// what moved between two runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qrb::cli {

// The header row of the rows printed: a QSO row's columns, then was-status
// and was-points.
std::string since_columns();

// The QSO rows of an earlier run, each known by its log, band, time and
// call as logged and which such row it is among them (a resent log whose
// lines moved is still the same QSOs; a decision shifting its times leaves
// the logged time as it is).
class EarlierRows {
public:
    // What an earlier run of "qrbtally check" (without --summary) wrote to
    // path. Nothing, with why as "FILE:LINE: what", when it is not that.
    static std::optional<EarlierRows> read(const std::string& path, std::string& why);

    // Of a log's rows as check_rows_text gives them, those whose status or
    // points differ from the earlier run's, or that are new since, each
    // with the two was- columns (empty for a new row).
    std::string changed(std::string_view rows);

    // The earlier rows no row of this run met, in their order: their old
    // values with the status `gone`.
    std::string gone() const;

private:
    struct Row {
        std::size_t begin = 0, end = 0;  // its text in all_, without its line end
        bool met = false;
    };
    std::string all_;
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::size_t> by_key_;  // key -> its row
    std::unordered_map<std::string, long> seen_;           // key without the count -> rows of this run so far
};

}  // namespace qrb::cli
