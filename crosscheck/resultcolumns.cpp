// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/resultcolumns.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qrb::crosscheck {

namespace {

// text() and number() set the cell's number flag, and nothing() leaves the default cell, which is
// empty and not a number, so a missing figure is never marked as one.
ResultCell text(std::string_view value) { return {std::string(value), false}; }
ResultCell number(long value) { return {std::to_string(value), true}; }
ResultCell nothing() { return {}; }

// Where a writer shows a column: its place from 1 (0: not shown), its heading.
struct Place {
    // An empty {} in the table keeps this 0, which hides the column from that writer.
    int order = 0;
    const char* heading = "";
};

struct Line {
    const char* key;
    std::array<Place, result_writer_count> places;  // summary, csv, index, index_sums
    // The lambdas capture nothing, so each converts to this plain function pointer. They test
    // row.sum first and read row.tally when it is null, so a row needs one of the two. The rank
    // line alone looks at the writer, and the status line alone at the status.
    ResultCell (*value)(const ResultRow& row, ResultWriter writer, int status);
};

using Row = const ResultRow&;
using Writer = ResultWriter;

// The one table. A sum of bands has no squares, multiplier or claim of its
// own; its note says what it is the sum of. results.csv's columns after
// odxkm came later: a new one goes at its end, so that a reader of the
// earlier columns reads on.
const Line lines[] = {
    {"rank", {{{1, "rank"}, {3, "rank"}, {1, "Rank"}, {1, "Rank"}}},
     [](Row r, Writer w, int) {
         // A tally's rank above 0 is shown as a number. Without one the cell is empty, except that
         // the index writes "check" for a check log.
         if (r.sum) return number(r.sum->rank);
         if (r.tally->rank > 0) return number(r.tally->rank);
         return text(w == ResultWriter::index && r.log().check_log ? "check" : "");
     }},
    {"bands", {{{2, "band"}, {1, "band"}, {}, {4, "Bands"}}},
     [](Row r, Writer, int) {
         return r.sum ? text(bands_text(r.logs, r.ranked, *r.sum)) : number(r.log().station.band);
     }},
    {"category", {{{3, "category"}, {2, "category"}, {}, {}}},
     [](Row r, Writer, int) {
         if (r.sum) return text(r.sum->category);
         return text(r.log().check_log ? "check log" : r.log().category);
     }},
    {"call", {{{4, "log"}, {4, "call"}, {2, "Call"}, {2, "Call"}}},
     [](Row r, Writer, int) { return text(r.sum ? r.sum->call : r.log().station.call); }},
    {"locator", {{{5, "locator"}, {5, "locator"}, {3, "Locator"}, {3, "Locator"}}},
     [](Row r, Writer, int) { return text(r.log().station.locator); }},
    {"section", {{{}, {13, "section"}, {4, "Section"}, {}}}, [](Row r, Writer, int) { return text(r.log().section); }},
    {"qsos", {{{6, "qsos"}, {6, "qsos"}, {5, "QSOs claimed"}, {}}},
     [](Row r, Writer, int) {
         return number(r.sum ? r.sum->qsos : static_cast<long>(r.log().station.qsos.size()));
     }},
    {"kept", {{{}, {12, "qsoschecked"}, {6, "QSOs checked"}, {}}},
     [](Row r, Writer, int) { return number(r.sum ? r.sum->kept : r.tally->kept); }},
    {"status", {{{7, ""}, {7, ""}, {11, ""}, {}}},
     [](Row r, Writer, int status) { return number(r.sum ? r.sum->counts[status] : r.tally->counts[status]); }},
    {"points", {{{8, "points"}, {14, "points"}, {}, {}}},
     [](Row r, Writer, int) { return number(r.sum ? r.sum->points : r.tally->points); }},
    {"squares", {{{9, "squares"}, {15, "squares"}, {}, {}}},
     [](Row r, Writer, int) { return r.sum ? nothing() : number(r.tally->squares); }},
    {"multiplier", {{{10, "multiplier"}, {16, "multiplier"}, {}, {}}},
     [](Row r, Writer, int) { return r.sum ? nothing() : number(r.log().multiplier); }},
    // As the log wrote it, which need be no number.
    {"claimed", {{{11, "claimed"}, {8, "claimed"}, {7, "Claimed score"}, {}}},
     [](Row r, Writer, int) { return r.sum ? nothing() : text(r.log().claimed_score); }},
    {"checked", {{{12, "checked"}, {9, "checked"}, {8, "Checked score"}, {5, "Checked score"}}},
     [](Row r, Writer, int) { return number(r.sum ? r.sum->checked : r.tally->checked); }},
    {"odx", {{{13, "odx"}, {10, "odx"}, {9, "Best DX"}, {}}},
     [](Row r, Writer, int) {
         if (r.sum) return text(r.sum->odx);
         // The tally's odx is an index into the station's QSOs and is read only when odx_km is not
         // negative; otherwise the cell stays empty.
         return text(r.tally->odx_km >= 0 ? r.log().station.qsos[r.tally->odx].call() : "");
     }},
    {"odxkm", {{{14, "odxkm"}, {11, "odxkm"}, {10, "km"}, {}}},
     [](Row r, Writer, int) {
         const long km = r.sum ? r.sum->odx_km : r.tally->odx_km;
         // Zero kilometres is a real value and is shown; a negative one stands for no best DX.
         return km >= 0 ? number(km) : nothing();
     }},
    {"note", {{{15, "note"}, {17, "note"}, {}, {}}},
     [](Row r, Writer, int) {
         if (!r.sum) return text(r.tally->note);
         std::string sum;
         // Each t is an index into ranked, whose log is in turn an index into logs. Two tallies
         // checked at 5000 and 1200 give "the sum of A 5000 + B 1200", with A and B the texts of
         // their bands.
         for (const std::size_t t : r.sum->tallies)
             sum += (sum.empty() ? "" : " + ") + band_text(r.logs[r.ranked[t].log].station.band) + " " +
                    std::to_string(r.ranked[t].checked);
         return text("the sum of " + sum);
     }},
};

// Picks the lines this writer shows, orders them by place and turns each into one column, or into
// one per status. The pointers it sorts point into the static table, so they stay valid.
std::vector<ResultColumn> columns_of(ResultWriter writer) {
    const auto w = static_cast<std::size_t>(writer);
    std::vector<const Line*> shown;
    for (const Line& line : lines)
        if (line.places[w].order > 0) shown.push_back(&line);
    // Places serve only for comparison, so gaps between them do no harm, and lines with equal
    // places keep their order in the table.
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const Line* a, const Line* b) { return a->places[w].order < b->places[w].order; });
    std::vector<ResultColumn> columns;
    for (const Line* line : shown) {
        // A key compared as text, not by pointer. An ordinary column carries status -1, which its
        // value function ignores.
        if (std::string_view(line->key) != "status") {
            columns.push_back({line->key, line->places[w].heading, line->value, -1});
            continue;
        }
        // The status line widens into status_count columns at its one place, so what follows moves
        // right: in results.csv "claimed" has place 8 but stands after all the statuses. Here n is
        // both the QsoStatus and the index into the counts.
        for (int n = 0; n < status_count; ++n)
            columns.push_back({line->key, status_name(static_cast<QsoStatus>(n)), line->value, n});
    }
    return columns;
}

}  // namespace

const std::vector<ResultColumn>& result_columns(ResultWriter writer) {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const std::array<std::vector<ResultColumn>, result_writer_count> all = [] {
        std::array<std::vector<ResultColumn>, result_writer_count> each;
        // The writers' enumerator values are the indices here and in each line's places, so a new
        // writer needs result_writer_count raised and a place in the lines that it shows.
        for (int w = 0; w < result_writer_count; ++w) each[w] = columns_of(static_cast<ResultWriter>(w));
        return each;
    }();
    return all[static_cast<std::size_t>(writer)];
}

}  // namespace qrb::crosscheck
