// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/indexpage.h"

#include "crosscheck/checkreport.h"
#include "crosscheck/resultcolumns.h"
#include "report/escape.h"
#include "report/page.h"
#include "report/statuses.h"
#include "scoring/scorerule.h"
#include "text/whole.h"

namespace qrb::report {

namespace {

// caption: the heading above the table, said again for a screen reader.
void table_head(std::string& out, const std::string& caption) {
    // Leaves the wide wrapper, the table and its body open for the caller's rows; close_results()
    // must follow the last row, before another table begins.
    open_wide(out, caption);
    out += "<table class=\"results\">\n";
    add_caption(out, caption, true);
    out += "<thead><tr>";
    // The headings walk the same column list that result_cells() walks for each row of this
    // writer, so a heading stands over its own cells as long as both ask for the same one.
    for (const crosscheck::ResultColumn& column : crosscheck::result_columns(crosscheck::ResultWriter::index))
        add_heading_cell(out, column.heading);
    out += "</tr></thead>\n<tbody>\n";
}

// Ends what table_head() left open, innermost first.
void close_results(std::string& out) {
    out += "</tbody></table>";
    close_wide(out);
}

// A row's cells as `writer` shows them: the call linked to `page`, the
// bands by bands(out).
template <typename Bands>
void result_cells(std::string& out, crosscheck::ResultWriter writer, const crosscheck::ResultRow& row,
                  const std::string& page, const Bands& bands) {
    // A column's key picks the two special cells, the linked call and the bands; the rest differ
    // only by whether the cell is a number.
    for (const crosscheck::ResultColumn& column : crosscheck::result_columns(writer)) {
        const crosscheck::ResultCell cell = column.cell(row, writer);
        const std::string_view key = column.key;
        if (key == "call") {
            out += "<td><a href=\"";
            append_escaped(out, page);
            out += "\">";
            append_escaped(out, cell.text);
            out += "</a></td>";
        } else if (key == "bands") {
            out += "<td>";
            bands(out);
            out += "</td>";
        } else if (cell.number) {
            open_cell(out, "n", "");
            // A number's text is appended as it stands, not through append_escaped(), so a column
            // that marks its cell as a number must give text free of markup.
            out += cell.text;
            out += "</td>";
        } else {
            add_cell(out, cell.text);
        }
    }
}

void table_row(std::string& out, const Standings& standings, const Entry& entry,
               const std::vector<crosscheck::ContestLog>& logs) {
    out += "<tr>";
    // A band's row carries the entry's tally and no sum, the reverse of the rows in sum_tables();
    // the empty callback would leave a bands column blank.
    result_cells(out, crosscheck::ResultWriter::index, {logs, standings.ranked, &entry.tally, nullptr},
                 page_path(entry), [](std::string&) {});
    out += "</tr>\n";
}

// The categories that rank the sum of an entrant's bands, each a table of
// its own after the bands': each band's score linked to its page.
void sum_tables(std::string& out, const Standings& standings, const std::vector<crosscheck::ContestLog>& logs) {
    for (std::size_t s = 0; s < standings.sums.size(); ++s) {
        const crosscheck::EntrantTally& sum = standings.sums[s];
        // Only the sum just before is compared, so sums of one category must stand together in
        // standings.sums. With categories A, A, B the first opens a table, the second adds a row
        // to it, and the third closes it and opens another; were they A, B, A, category A would
        // get two tables.
        if (s == 0 || sum.category != standings.sums[s - 1].category) {
            if (s > 0) out += "</tbody></table></div>\n";
            out += "<h2>All bands, ";
            append_escaped(out, sum.category);
            out += " (the sum of the bands)</h2>\n<div class=\"wide\"><table class=\"results\">\n<thead><tr>";
            for (const crosscheck::ResultColumn& column :
                 crosscheck::result_columns(crosscheck::ResultWriter::index_sums))
                add_heading_cell(out, column.heading);
            out += "</tr></thead>\n<tbody>\n";
        }
        // A sum needs at least one tally, since front() of an empty list is undefined. The tallies
        // are indices into standings.entries, and the first one's station gives the page that the
        // call links to.
        const Entry& first = standings.entries[sum.tallies.front()];
        const Station& station = standings.stations[first.station];
        out += "<tr>";
        result_cells(out, crosscheck::ResultWriter::index_sums, {logs, standings.ranked, nullptr, &sum},
                     page_path(station), [&](std::string& cell) {
                         for (std::size_t t = 0; t < sum.tallies.size(); ++t) {
                             const Entry& band = standings.entries[sum.tallies[t]];
                             // The comma goes before each link but the first: "144 MHz: 410, 432
                             // MHz: 150".
                             cell += t == 0 ? "<a href=\"" : ", <a href=\"";
                             append_escaped(cell, page_path(band));
                             cell += "\">" + std::to_string(logs[band.tally.log].station.band) + " MHz: " +
                                     std::to_string(band.tally.checked) + "</a>";
                         }
                     });
        out += "</tr>\n";
    }
    // The loop closes a table only when the next begins, so the last is closed here; with no sums
    // none was opened.
    if (!standings.sums.empty()) out += "</tbody></table></div>\n";
}

}  // namespace

std::string contest_title(const Standings& standings) {
    return standings.contest.empty() ? "Contest results" : standings.contest;
}

std::string index_page(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs,
                       const std::string& status_line) {
    std::string out;
    // A guess at the size that saves regrowing the string; a longer page still fits.
    out.reserve(4096 + standings.entries.size() * 600);
    const std::string title = contest_title(standings);
    start_page(out, title);
    out += "<h1>";
    append_escaped(out, title);
    // status_line is already HTML and goes in unescaped, so its caller must have escaped any text
    // from a log in it.
    out += "</h1>\n" + status_line + "<p>";
    if (!standings.period.empty()) {
        append_escaped(out, standings.period);
        out += ". ";
    }
    // Counts every log given, including check logs and those ranked only in a sum.
    out += text::counted(static_cast<long>(logs.size()), "log") + " checked against each other; scored by the ";
    out += scoring::rule_name(standings.rule);
    out += " rule. <a href=\"results.csv\">results.csv</a></p>\n<p>";
    for (const StatusLook& look : status_looks()) {
        add_swatch(out, look.colour);
        out += look.name;
        out += look.lost ? " (lost) " : " ";
    }
    out += "</p>\n";
    // The last entry given a row, null until the first table opens: it tells both whether a table
    // is open and which group it holds.
    const Entry* previous = nullptr;
    for (const Entry& entry : standings.entries) {
        const crosscheck::ContestLog& log = logs[entry.tally.log];
        // Skipped before previous is set, so such an entry neither splits nor closes the table
        // around it.
        if (!log.band_ranked) continue;  // in its category's sum below
        // Neighbours alone are compared, so the entries must come with those ranked together side
        // by side, or a group would be spread over several tables.
        if (!previous || !crosscheck::ranked_together(logs[previous->tally.log], log)) {
            if (previous) close_results(out);
            std::string heading = std::to_string(log.station.band) + " MHz, ";
            if (log.check_log) heading += "check logs (not ranked): ";
            // A check log on 144 MHz with no category is headed "144 MHz, check logs (not ranked):
            // no section given".
            heading += log.category.empty() ? "no section given" : log.category;
            out += "<h2>";
            append_escaped(out, heading);
            out += "</h2>\n";
            table_head(out, heading);
        }
        table_row(out, standings, entry, logs);
        previous = &entry;
    }
    // Closes the last band's table before the sums begin; without a band row there is none to
    // close.
    if (previous) close_results(out);
    sum_tables(out, standings, logs);
    end_page(out, standings.logs_up_to, standings.status);
    return out;
}

}  // namespace qrb::report
