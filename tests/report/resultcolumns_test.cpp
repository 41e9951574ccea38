// SPDX-License-Identifier: GPL-3.0-or-later
// The three writers of the results' columns (check --summary, results.csv
// and the index's tables) give each log the same figures.
#include "crosscheck/resultcolumns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "report/indexpage.h"
#include "report/resultscsv.h"
#include "report/standings.h"

namespace qrb::report {

namespace {

using crosscheck::QsoStatus;

// One row of a writer: its cells by their headings.
using Cells = std::map<std::string, std::string>;

// Text with n separators gives n + 1 parts, because the list starts with one empty part and each
// separator opens another. So "a,,b" gives "a", "" and "b", a trailing separator gives a last
// empty part, and empty text gives one empty part, not none. Empty cells therefore keep their
// column. Quotes have no special meaning here.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == at)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Rows of a header line and its data lines, keyed by `key` (the call, then
// the band).
std::map<std::string, Cells> rows_of(const std::string& text, const std::string& line_end, char between,
                                     const std::string& call, const std::string& band) {
    std::vector<std::string> lines;
    // The step past line_end lands on text.size() after a final line end, so no empty last line is
    // made. A last line without one is taken to the end of the text and stops the loop.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find(line_end, at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + line_end.size();
    }
    std::map<std::string, Cells> rows;
    // at(0) throws on empty text, so a writer that gave nothing fails the test here.
    const std::vector<std::string> heads = split(lines.at(0), between);
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> fields = split(lines[l], between);
        // Reports a row that is too short or too long, for instance one with a separator inside a
        // field. The loop below stops at the shorter of the two, so such a row is still read
        // without going out of range.
        EXPECT_EQ(fields.size(), heads.size()) << lines[l];
        Cells cells;
        for (std::size_t f = 0; f < fields.size() && f < heads.size(); ++f) cells[heads[f]] = fields[f];
        // Two rows with the same call and band would leave only the later one.
        rows[cells[call] + " " + cells[band]] = cells;
    }
    return rows;
}

// The text of an element's content with its tags taken out.
std::string without_tags(const std::string& html) {
    std::string text;
    bool in_tag = false;
    for (const char c : html) {
        // The order of the three tests matters: "<" turns copying off before it could be copied,
        // and ">" turns it on only after it was skipped. So "<td>PA1A" gives "PA1A". Entities such
        // as &amp; stay as they are.
        if (c == '<') in_tag = true;
        if (!in_tag) text += c;
        if (c == '>') in_tag = false;
    }
    return text;
}

// The rows of every results table of the index, keyed by call: a band's
// tables by the call, the sums' by the call and " sum".
std::map<std::string, Cells> index_rows(const std::string& page) {
    std::map<std::string, Cells> rows;
    for (std::size_t at = page.find("<table"); at != std::string::npos; at = page.find("<table", at + 1)) {
        const std::string table = page.substr(at, page.find("</table>", at) - at);
        std::vector<std::string> heads;
        // The space after "th" keeps "<thead" from being taken for a heading, so only heading
        // cells with an attribute are found.
        for (std::size_t h = table.find("<th "); h != std::string::npos; h = table.find("<th ", h + 1))
            heads.push_back(without_tags(table.substr(h, table.find("</th>", h) - h)));
        // Rows are looked for from the body on, which leaves the heading row out. In a table
        // without a body the search starts at npos and finds no rows.
        const std::size_t body = table.find("<tbody>");
        for (std::size_t r = table.find("<tr>", body); r != std::string::npos; r = table.find("<tr>", r + 1)) {
            const std::string row = table.substr(r, table.find("</tr>", r) - r);
            Cells cells;
            std::size_t f = 0;
            // f goes on counting past the last heading, though such cells are not stored, so that
            // the check below sees a surplus as well as a lack.
            for (std::size_t d = row.find("<td"); d != std::string::npos; d = row.find("<td", d + 1), ++f)
                if (f < heads.size()) cells[heads[f]] = without_tags(row.substr(d, row.find("</td>", d) - d));
            EXPECT_EQ(f, heads.size()) << row;
            // A "Bands" column marks a table of sums. The suffix keeps an entrant's sum from
            // overwriting a row of the same call in a band's table.
            rows[cells["Call"] + (cells.contains("Bands") ? " sum" : "")] = cells;
        }
    }
    return rows;
}

// The locator is the same whatever the call, so G4AAA's two confirmed QSOs are expected to count
// as one square.
crosscheck::CheckQso qso(std::string_view call) { return {1, std::nullopt, {call, "JO22AA", "", "", "", "", "", ""}}; }

// The two lists run in step: verdicts[l] judges logs[l], and its entries stand in the order of
// that log's QSOs. Add logs through add() to keep it so.
struct Contest {
    std::vector<crosscheck::ContestLog> logs;
    std::vector<std::vector<crosscheck::Verdict>> verdicts;
    void add(const std::string& call, int band, const std::string& category,
             const std::vector<std::pair<std::string, crosscheck::Verdict>>& qsos) {
        crosscheck::ContestLog log;
        log.station.call = call;
        log.station.band = band;
        log.station.locator = "IO91WM";
        log.category = category;
        // Differs from the category on purpose of the comparison: a writer that mixed up the two
        // columns would fail.
        log.section = category + " as logged";
        std::vector<crosscheck::Verdict> of_log;
        for (const auto& [other, verdict] : qsos) {
            log.station.qsos.push_back(qso(other));
            of_log.push_back(verdict);
        }
        logs.push_back(log);
        verdicts.push_back(of_log);
    }
};

}  // namespace

TEST(ResultColumns, TheSummaryResultsCsvAndTheIndexGiveEachLogTheSameFigures) {
    Contest c;
    // The confirmed QSOs give 300 + 100 = 400 points and the one not in log gives 0. Points and km
    // differ by one, so that neither can pass for the other.
    c.add("G4AAA", 144, "SINGLE",
          {{"PA1A", {QsoStatus::confirmed, 300, 299, ""}},
           {"DL1B", {QsoStatus::not_in_log, 0, 30, ""}},
           {"F1C", {QsoStatus::confirmed, 100, 99, ""}}});
    // Not the checked 400, so that claimed and checked cannot be swapped unnoticed.
    c.logs.back().claimed_score = "410";
    c.add("G4BBB", 144, "SINGLE", {{"PA1A", {QsoStatus::unique, 50, 49, ""}}});
    // 50 points times 10 make 500, which puts G4BBB ahead of G4AAA's 400.
    c.logs.back().multiplier = 10;
    c.logs.back().claimed_score = "500";
    c.add("G4CCC", 144, "SINGLE", {{"PA1A", {QsoStatus::confirmed, 20, 19, ""}}});
    c.logs.back().check_log = true;
    // An entrant ranked only on the sum of its two bands.
    c.add("G4XXX", 144, "SINGLE", {{"PA1A", {QsoStatus::confirmed, 70, 69, ""}}});
    // The busted call gives 0 points, so this band has 30 and the sum is 70 + 30 = 100, from 3
    // QSOs of which 2 count.
    c.add("G4XXX", 432, "SINGLE",
          {{"ON1D", {QsoStatus::busted_call, 0, 200, ""}}, {"F1C", {QsoStatus::confirmed, 30, 29, ""}}});
    // Indexes 3 and 4 are the two G4XXX logs, by the order of the add() calls above. A log added
    // before them would shift these.
    for (std::size_t l = 3; l < 5; ++l) {
        c.logs[l].band_ranked = false;
        c.logs[l].sum_category = "ALL BANDS";
    }
    const Standings s = standings({}, c.logs, c.verdicts);

    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    crosscheck::write_check_summary(out, c.logs, s.ranked, s.sums);
    // The stream must be closed before text and size are read: only a flush or close brings them
    // up to date. The buffer is then the caller's to free.
    std::fclose(out);
    const std::string summary_text(text, size);
    std::free(text);
    const std::map<std::string, Cells> summary = rows_of(summary_text, "\n", '\t', "log", "band");
    const std::map<std::string, Cells> csv = rows_of(results_csv(s, c.logs), "\r\n", ',', "call", "band");
    const std::map<std::string, Cells> index = index_rows(index_page(s, c.logs));

    // A row is a call and its band ("144+432" for a sum of bands); a
    // heading of "" is a column the writer does not show. The index shows
    // a band's own tables and the sums' table, not the logs ranked only in a sum.
    const struct {
        const char *summary, *csv, *index;
        std::string row, value;
        // Null means that the index shows the same value. G4CCC's rank, for one, is blank in the
        // two text forms but "check" on the index.
        const char* on_index = nullptr;  // where the index shows it otherwise
    } cases[] = {
        {"rank", "rank", "Rank", "G4BBB 144", "1"},
        {"rank", "rank", "Rank", "G4AAA 144", "2"},
        {"rank", "rank", "Rank", "G4CCC 144", "", "check"},
        {"rank", "rank", "", "G4XXX 144", ""},
        {"rank", "rank", "Rank", "G4XXX 144+432", "1"},
        {"band", "band", "", "G4XXX 432", "432"},
        {"category", "category", "", "G4AAA 144", "SINGLE"},
        {"category", "category", "", "G4CCC 144", "check log"},
        {"category", "category", "", "G4XXX 144+432", "ALL BANDS"},
        {"log", "call", "Call", "G4BBB 144", "G4BBB"},
        {"locator", "locator", "Locator", "G4AAA 144", "IO91WM"},
        {"locator", "locator", "Locator", "G4XXX 144+432", "IO91WM"},
        {"", "section", "Section", "G4AAA 144", "SINGLE as logged"},
        {"", "section", "", "G4XXX 144+432", "SINGLE as logged"},
        {"qsos", "qsos", "QSOs claimed", "G4AAA 144", "3"},
        {"qsos", "qsos", "", "G4XXX 144+432", "3"},
        {"", "qsoschecked", "QSOs checked", "G4AAA 144", "2"},
        {"", "qsoschecked", "", "G4XXX 144+432", "2"},
        {"confirmed", "confirmed", "confirmed", "G4AAA 144", "2"},
        {"not-in-log", "not-in-log", "not-in-log", "G4AAA 144", "1"},
        {"unique", "unique", "unique", "G4BBB 144", "1"},
        {"busted-call", "busted-call", "", "G4XXX 144+432", "1"},
        {"points", "points", "", "G4BBB 144", "50"},
        {"points", "points", "", "G4XXX 144+432", "100"},
        {"squares", "squares", "", "G4AAA 144", "1"},
        {"squares", "squares", "", "G4XXX 144+432", ""},
        {"multiplier", "multiplier", "", "G4BBB 144", "10"},
        {"multiplier", "multiplier", "", "G4XXX 144+432", ""},
        {"claimed", "claimed", "Claimed score", "G4AAA 144", "410"},
        {"claimed", "claimed", "", "G4XXX 144+432", ""},
        {"checked", "checked", "Checked score", "G4BBB 144", "500"},
        {"checked", "checked", "Checked score", "G4AAA 144", "400"},
        {"checked", "checked", "Checked score", "G4XXX 144+432", "100"},
        {"odx", "odx", "Best DX", "G4AAA 144", "PA1A"},
        {"odxkm", "odxkm", "km", "G4AAA 144", "299"},
        {"odx", "odx", "", "G4XXX 144+432", "PA1A"},
        {"note", "note", "", "G4XXX 144+432", "the sum of 144 MHz 70 + 432 MHz 30"},
    };
    for (const auto& t : cases) {
        const std::string what = t.row + ", " + t.summary + "/" + t.csv + "/" + t.index;
        // A missing row or column comes back as a text that says so, not as "", so it cannot pass
        // where an empty cell is expected.
        const auto in = [&](const std::map<std::string, Cells>& rows, const std::string& row,
                            const std::string& heading) -> std::string {
            const auto found = rows.find(row);
            if (found == rows.end()) return "(no row " + row + ")";
            const auto cell = found->second.find(heading);
            return cell == found->second.end() ? "(no column " + heading + ")" : cell->second;
        };
        if (*t.summary) {
            EXPECT_EQ(in(summary, t.row, t.summary), t.value) << what << " in the summary";
        }
        if (*t.csv) {
            EXPECT_EQ(in(csv, t.row, t.csv), t.value) << what << " in results.csv";
        }
        if (!*t.index) continue;
        // Turns the row's name into the key index_rows() uses: "G4XXX 144+432" becomes "G4XXX
        // sum", and "G4AAA 144" becomes "G4AAA".
        const bool sum = t.row.find('+') != std::string::npos;
        const std::string call = t.row.substr(0, t.row.find(' '));
        EXPECT_EQ(in(index, sum ? call + " sum" : call, t.index), t.on_index ? t.on_index : t.value)
            << what << " on the index";
    }
    // The index links each call to its page, a sum to the station's and its bands'.
    const std::string page = index_page(s, c.logs);
    // Looked for in the raw page, since index_rows() drops the tags and the links with them.
    EXPECT_NE(page.find("<a href=\"144/G4AAA.html\">G4AAA</a>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"entrant/G4XXX.html\">G4XXX</a>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"432/G4XXX.html\">432 MHz: 30</a>"), std::string::npos);
}

// The readers above store cells by heading, so a heading used twice would hide one column behind
// the other.
TEST(ResultColumns, EveryColumnOfAWriterHasAHeadingOfItsOwn) {
    using crosscheck::ResultWriter;
    for (const ResultWriter writer :
         {ResultWriter::summary, ResultWriter::csv, ResultWriter::index, ResultWriter::index_sums}) {
        // Counted afresh for each writer: two writers may share a heading, one writer may not
        // repeat it.
        std::map<std::string, int> seen;
        for (const crosscheck::ResultColumn& column : crosscheck::result_columns(writer)) {
            EXPECT_FALSE(column.heading.empty()) << column.key;
            EXPECT_EQ(++seen[column.heading], 1) << column.heading << " twice";
        }
    }
}

}  // namespace qrb::report
