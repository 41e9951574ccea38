// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/entrantpage.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "report/escape.h"
#include "report/indexpage.h"
#include "report/page.h"
#include "report/stationpage.h"
#include "report/statuses.h"
#include "scoring/scorerule.h"
#include "text/whole.h"

namespace qrb::report {

namespace {

// The entry's tally holds the number of its log, and view.logs and view.verdicts are both indexed
// by it. The helpers below reach the entrant's own log this way and not by the entry's position in
// the standings.
const crosscheck::ContestLog& log_of(const EntrantView& view) { return view.logs[view.entry.tally.log]; }

// One verdict stands for each QSO of the log, in the same order: verdicts_of(view)[q] belongs to
// log_of(view).station.qsos[q]. Code that walks either list relies on that shared index, so
// neither may be sorted or thinned on its own.
const std::vector<crosscheck::Verdict>& verdicts_of(const EntrantView& view) {
    return view.verdicts[view.entry.tally.log];
}

std::string best_dx(const EntrantView& view) {
    const crosscheck::LogTally& tally = view.entry.tally;
    // A negative distance means there is no best DX, and tally.odx must then not be used as an
    // index. A distance of 0 km still counts as one. Callers test for the empty string: the text
    // report puts "none" in its place.
    if (tally.odx_km < 0) return "";
    return std::string(log_of(view).station.qsos[tally.odx].call()) + " " + std::to_string(tally.odx_km) + " km";
}

void summary_row(std::string& out, std::string_view item, std::string_view claimed, std::string_view checked) {
    out += "<tr>";
    add_row_heading(out, item);
    add_cell(out, claimed);
    add_cell(out, checked);
    out += "</tr>\n";
}

// The manager's decisions on the whole log, where there are any.
void add_log_decisions(std::string& out, const crosscheck::ContestLog& log) {
    if (log.decisions.empty()) return;
    out += "<h2>The manager&#39;s decisions on this log</h2>\n<ul>\n";
    for (const std::string& decision : log.decisions) {
        out += "<li>";
        append_escaped(out, decision);
        out += "</li>\n";
    }
    out += "</ul>\n";
}

std::string points_text(const EntrantView& view, const crosscheck::CheckQso& qso, const crosscheck::Verdict& verdict) {
    // With a claim this reads like "120 -> 0"; without one just the checked figure is given, so
    // that a missing claim does not look like a claim of 0. The claim is the text as logged and
    // has not been escaped here.
    return (qso.claimed().empty() ? "" : std::string(qso.claimed()) + " -> ") +
           std::to_string(crosscheck::row_points(log_of(view), verdict));
}

// " nr 005" in the text report; nothing where no serial was logged.
std::string serial_text(std::string_view serial) {
    return serial.empty() ? std::string() : " nr " + std::string(serial);
}

// The entries of the station's other bands, by band: none for a station
// of one band. A claim that is the sum of the bands is told by the
// tally's note.
std::vector<const Entry*> other_bands(const EntrantView& view) {
    std::vector<const Entry*> bands;
    // The entry at hand is told from its sisters by address, so view.entry has to refer to the
    // element inside standings.entries. An equal copy would match none of them and the station's
    // own band would be listed as another one. The pointers returned are into the standings too,
    // and last as long as its entries stay in place.
    for (const std::size_t e : view.standings.stations[view.entry.station].entries)
        if (&view.standings.entries[e] != &view.entry) bands.push_back(&view.standings.entries[e]);
    return bands;
}

// "432 MHz", its page linked when `html`; then " checked 57".
std::string band_and_score(const EntrantView& view, const Entry& band, bool html) {
    const std::string name = std::to_string(view.logs[band.tally.log].station.band) + " MHz";
    std::string text;
    // page_path is escaped and gets "../" in front because the entrant's page lies one directory
    // below the index. The name is digits and " MHz", which need no escaping.
    if (html) text.append("<a href=\"../").append(escaped(page_path(band))).append("\">").append(name).append("</a>");
    else text = name;
    return text.append(" checked ").append(std::to_string(band.tally.checked));
}

// With html set the result already holds markup, so it has to be appended as it is; escaping it
// would show the tags. Two bands give "432 MHz checked 57, 1296 MHz checked 12". It is empty for a
// station of one band, and both callers then leave the whole line out.
std::string other_bands_text(const EntrantView& view, bool html) {
    std::string text;
    for (const Entry* band : other_bands(view))
        text.append(text.empty() ? "" : ", ").append(band_and_score(view, *band, html));
    return text;
}

void add_claim_and_bands(std::string& out, const EntrantView& view) {
    if (!view.entry.tally.note.empty()) {
        out += "<p>The claimed score: ";
        append_escaped(out, view.entry.tally.note);
        out += ".</p>\n";
    }
    if (const std::string bands = other_bands_text(view, true); !bands.empty())
        out.append("<p>The other bands of this station: ").append(bands).append(".</p>\n");
}

// The signed figure of a step: "+150", "-300", "0".
std::string signed_figure(long points) { return (points > 0 ? "+" : "") + std::to_string(points); }

// What a step the entry's rules took is called, by the status they gave.
std::string ruled_step(crosscheck::QsoStatus status) {
    // The named cases are those with a wording of their own. Another status still gets a readable
    // line through its status name, so a status added later needs no change here to be shown.
    switch (status) {
    case crosscheck::QsoStatus::out_of_period: return "Outside the category's period";
    case crosscheck::QsoStatus::outside_hours: return "Outside the entrant's operating periods (its category's time limit)";
    case crosscheck::QsoStatus::unique: return "Uniques, which this contest does not count";
    default: return std::string("Taken by the category's rules: ") + crosscheck::status_name(status);
    }
}

}  // namespace

// Builds the steps once for both reports, so that the page and the text cannot tell different
// sums. The order is the order of the arithmetic: claims, what was lost, adjusted, reinstated,
// voided or ruled out, the sum, then bonus and factors. The sign in each line says how its figure
// acts: '+' is added (a loss carries its own minus), 'x' multiplies and '=' is a result so far. A
// line moved elsewhere would no longer lead to the sum below it.
std::vector<ScoreLine> score_lines(const EntrantView& view) {
    const crosscheck::ContestLog& log = log_of(view);
    const crosscheck::LogTally& tally = view.entry.tally;
    const crosscheck::ScoreSteps& steps = tally.steps;
    // A count of 0 becomes empty text, which the text report takes as the sign to leave out its
    // "(n QSOs)" part and the page shows as an empty cell.
    const auto qsos = [](long count) { return count > 0 ? std::to_string(count) : std::string(); };
    std::vector<ScoreLine> lines;
    lines.push_back({steps.unclaimed > 0 ? "QSO points as claimed (" + text::counted(steps.unclaimed, "QSO") +
                                               " with no claim of its own, counted 0)"
                                         : std::string("QSO points as claimed"),
                     qsos(static_cast<long>(log.station.qsos.size())), std::to_string(steps.claimed), '+'});
    const auto add = [&](std::string step, const crosscheck::ScoreSteps::Step& figure) {
        // A step is left out by its number of QSOs and not by its points: one that touched 2 QSOs
        // for 0 points is still listed, with the figure "0".
        if (figure.qsos > 0) lines.push_back({std::move(step), qsos(figure.qsos), signed_figure(figure.points), '+'});
    };
    for (const StatusLook& look : status_looks()) add(std::string("Lost: ") + look.name, steps.lost[static_cast<int>(look.status)]);
    add("Kept, scored under the claim", steps.below);
    add("Kept, scored over the claim", steps.above);
    add("Reinstated by the manager's decision", steps.reinstated);
    add("Void by the manager's decision", steps.voided);
    for (const StatusLook& look : status_looks()) add(ruled_step(look.status), steps.ruled[static_cast<int>(look.status)]);
    lines.push_back({"QSO points checked", qsos(tally.kept), std::to_string(steps.qso_points), '='});
    // The test also guards the division in the next line. The rate is the whole-number quotient: 3
    // new squares for 1500 points read "3 new squares at 500" and add "+1500". Without new squares
    // the line and its subtotal are both dropped, since the subtotal would follow on no step.
    if (steps.bonus.qsos > 0) {
        lines.push_back({"Square bonus: " + text::counted(steps.bonus.qsos, "new square") + " at " +
                             std::to_string(steps.bonus.points / steps.bonus.qsos),
                         "", signed_figure(steps.bonus.points), '+'});
        lines.push_back({"Points with the bonus", "", std::to_string(tally.points), '='});
    }
    // A factor of 1 is left out unless the contest scores by squares; there it is shown even as 1,
    // because it is part of the rule. The band's multiplier below is shown whatever its value.
    if (steps.squares != 1 || view.standings.scoring == crosscheck::Scoring::squares_times)
        lines.push_back({"Times the large squares worked", "", std::to_string(steps.squares), 'x'});
    lines.push_back({"Times the band's multiplier", "", std::to_string(log.multiplier), 'x'});
    lines.push_back({"Checked score", "", std::to_string(tally.checked), '='});
    return lines;
}

namespace {

// A step's figure as shown: "= 3800" for a sum so far, "x 10" (with the
// sign `times`) for a factor.
std::string shown_figure(const ScoreLine& line, std::string_view times) {
    if (line.how == '=') return "= " + line.figure;
    if (line.how == 'x') return std::string(times) + " " + line.figure;
    return line.figure;
}

// Where the claimed score is not the QSOs' own points times the
// multiplier, that the steps begin from the QSOs' points: "" where it is.
std::string claim_said(const EntrantView& view) {
    const crosscheck::ContestLog& log = log_of(view);
    // This is the score the QSOs' own claims would give, to be held against the claim for the log.
    // With 3800 claimed points and multiplier 10 it is 38000: a log claiming 38000 gets no
    // sentence, one claiming 40000 is told that its QSOs' points make 38000.
    const long own = view.entry.tally.steps.claimed * log.multiplier;
    const std::optional<int> claimed = text::whole_number(log.claimed_score, 0, 1 << 30);
    // A claimed score that cannot be read as a whole number within the bounds gives no sentence,
    // as there is no figure to compare.
    if (!claimed || *claimed == own) return "";
    return "The log claims " + std::to_string(*claimed) + "; its QSOs' own points" +
           (log.multiplier == 1 ? std::string() : " times the multiplier " + std::to_string(log.multiplier)) +
           " make " + std::to_string(own) + ". The steps begin from the QSOs' own points.";
}

void add_score_steps(std::string& out, const EntrantView& view) {
    out += "<h2>How the score adds up</h2>\n";
    if (const std::string said = claim_said(view); !said.empty()) {
        out += "<p>";
        append_escaped(out, said);
        out += "</p>\n";
    }
    open_wide(out, "How the score adds up");
    out += "<table class=\"steps\">\n";
    add_caption(out, "How the score adds up, from the QSOs' own claims to the checked score", true);
    out += "<thead><tr><th scope=\"col\">Step</th><th scope=\"col\">QSOs</th><th scope=\"col\">Points</th></tr>"
           "</thead>\n<tbody>\n";
    for (const ScoreLine& line : score_lines(view)) {
        out += line.how == '=' ? "<tr class=\"sum\">" : "<tr>";
        add_row_heading(out, line.step);
        open_cell(out, "n", "");
        out += line.qsos + "</td>";
        open_cell(out, "n", "");
        // Both cells are appended without escaping: score_lines makes their content from
        // std::to_string and a sign. The page uses the multiplication sign where the text report
        // passes a plain "x".
        out += shown_figure(line, "\u00d7") + "</td></tr>\n";
    }
    out += "</tbody></table>";
    close_wide(out);
}

// "3 QSOs cost points: 2 not-in-log, 1 dupe. 4 QSOs carry a remark only."
std::string ubn_count_line(const EntrantView& view, const std::vector<UbnRow>& ubn) {
    long by_status[crosscheck::status_count] = {};
    long cost = 0;
    for (const UbnRow& row : ubn)
        if (row.cost) {
            // The count by status takes in the rows that cost points and no others, so the numbers
            // after the colon add up to the total before it. A QSO kept but scored well under its
            // claim is counted here as well, under the status it has.
            ++cost;
            ++by_status[static_cast<int>(verdicts_of(view)[row.qso].status)];
        }
    std::string line = cost == 0 ? std::string("No QSO cost points") : text::counted(cost, "QSO") + " cost points";
    // The first status named is led in by a colon and each later one by a comma. If none is named
    // the sentence ends right away, as in "No QSO cost points."
    const char* between = ": ";
    for (const StatusLook& look : status_looks()) {
        const long count = by_status[static_cast<int>(look.status)];
        if (count == 0) continue;
        line.append(between).append(std::to_string(count)).append(" ").append(look.name);
        between = ", ";
    }
    line += '.';
    // Every row that does not cost points is a remark, so the rest of the list is their number: 7
    // rows of which 3 cost points leave 4.
    const long remarks = static_cast<long>(ubn.size()) - cost;
    if (remarks > 0)
        line.append(" ")
            .append(text::counted(remarks, "QSO"))
            .append(remarks == 1 ? " carries" : " carry")
            .append(" a remark only.");
    return line;
}

// The headings of the UBN list, and the labels of its cells on a phone:
// each names its column alone.
constexpr const char* ubn_labels[] = {"Line", "Time (UTC)", "Call", "Locator", "Serial", "Status", "Points",
                                      "Reason", "Their call", "Their time (UTC)", "Serial they sent",
                                      "Locator they logged"};
// The number of columns is taken from the labels and spans the status headings. The split within
// them is fixed elsewhere: labels 0 to 7 are this log's and 8 to 11 the other station's, which
// add_ubn_row and the colspans 8 and 4 in add_ubn_table both rely on. A new column needs all three
// changed together.
constexpr int ubn_columns = static_cast<int>(std::size(ubn_labels));

void add_ubn_row(std::string& out, const EntrantView& view, const UbnRow& other) {
    const crosscheck::CheckQso& qso = log_of(view).station.qsos[other.qso];
    const crosscheck::Verdict& verdict = verdicts_of(view)[other.qso];
    out += "<tr>";
    add_number_cell(out, qso.line, ubn_labels[0]);
    add_cell(out, time_text(qso), ubn_labels[1]);
    add_cell(out, qso.call(), ubn_labels[2]);
    add_cell(out, qso.locator(), ubn_labels[3]);
    add_cell(out, qso.received_serial(), ubn_labels[4]);
    open_cell(out, "", ubn_labels[5]);
    add_swatch(out, look_of(verdict.status).colour);
    out += look_of(verdict.status).name;
    out += "</td>";
    add_cell(out, points_text(view, qso, verdict), ubn_labels[6]);
    // npos marks a reason that names no record to link to, and it goes out as one cell. Otherwise
    // the reason is cut into the text before the name, the name as a link, and the text after it.
    if (other.named_at == std::string::npos) {
        add_cell(out, other.reason, ubn_labels[7]);
    } else {
        const std::string_view reason = other.reason;
        open_cell(out, "", ubn_labels[7]);
        // The three pieces are escaped one by one because named_at and named_size count characters
        // of the unescaped reason. If the whole were escaped first, an "&" before the name would
        // grow to several characters and the link would start too early.
        append_escaped(out, reason.substr(0, other.named_at));
        out += "<a href=\"";
        append_escaped(out, other.record_page);
        out += "\">";
        append_escaped(out, reason.substr(other.named_at, other.named_size));
        out += "</a>";
        append_escaped(out, reason.substr(other.named_at + other.named_size));
        out += "</td>";
    }
    // These stand in the order of the last four labels, which the loop reaches as 8 + n. Where no
    // record of another station decided the QSO the strings are empty, and the cells are still
    // written to keep the row's width.
    const std::string* theirs[] = {&other.call, &other.when, &other.serial, &other.locator};
    for (std::size_t n = 0; n < std::size(theirs); ++n) {
        open_cell(out, "other", ubn_labels[8 + n]);
        append_escaped(out, *theirs[n]);
        out += "</td>";
    }
    out += "</tr>\n";
}

// One table of UBN rows; by_status: a body of its own for each status,
// headed by its name and count.
void add_ubn_table(std::string& out, const EntrantView& view, std::span<const UbnRow> rows, std::string_view caption,
                   bool by_status) {
    open_wide(out, caption);
    out += "<table class=\"cards\">\n";
    add_caption(out, caption, true);
    out += "<thead><tr><th scope=\"colgroup\" colspan=\"8\">This log</th>"
           "<th scope=\"colgroup\" colspan=\"4\" class=\"other\">The other station&#39;s record</th></tr>\n<tr>";
    for (const char* name : ubn_labels) add_heading_cell(out, name);
    out += "</tr></thead>\n";
    // The loop has no step of its own: the inner loop that writes the rows moves `at` on to `end`,
    // where the next group begins.
    for (std::size_t at = 0; at < rows.size();) {
        const crosscheck::QsoStatus status = verdicts_of(view)[rows[at].qso].status;
        // Finds the end of the run of rows with the same status. Without by_status the run reaches
        // the end of the list, giving one body. With it the rows must already be sorted by status,
        // as ubn_rows leaves them; a status scattered over the list would get several headings,
        // each with a part of its count.
        std::size_t end = at + 1;
        while (end < rows.size() && (!by_status || verdicts_of(view)[rows[end].qso].status == status)) ++end;
        out += "<tbody>\n";
        if (by_status) {
            out += "<tr><th scope=\"rowgroup\" colspan=\"" + std::to_string(ubn_columns) + "\">";
            add_swatch(out, look_of(status).colour);
            out += look_of(status).name;
            out += " (" + std::to_string(end - at) + ")</th></tr>\n";
        }
        for (; at < end; ++at) add_ubn_row(out, view, rows[at]);
        out += "</tbody>";
    }
    out += "</table>";
    close_wide(out);
}

}  // namespace

namespace {

// How far below its claim a QSO scores: 0 where it has no claim or scores
// at it or above.
long below_claim(const EntrantView& view, std::size_t q) {
    const std::optional<int> claimed = text::whole_number(log_of(view).station.qsos[q].claimed(), 0, 1 << 30);
    if (!claimed) return 0;
    // A QSO scored over its claim would give a negative figure, which is cut to 0, so callers can
    // take any positive result as points missing.
    return std::max(0L, *claimed - crosscheck::row_points(log_of(view), verdicts_of(view)[q]));
}

}  // namespace

// A lost QSO costs points whatever it claimed, even with no claim at all. A kept one does when it
// falls short by more than the allowance below. This decides which of the two UBN lists a row goes
// to.
bool costs_points(const EntrantView& view, std::size_t q) {
    if (look_of(verdicts_of(view)[q].status).lost) return true;
    // The allowance is the log's multiplier, except under the rsgb rule, where any shortfall
    // counts. With multiplier 1 and a claim of 120, a score of 119 is a remark and 118 costs
    // points; under rsgb 119 costs points already.
    const long rounding = view.standings.rule == scoring::Rule::rsgb ? 0 : log_of(view).multiplier;
    return below_claim(view, q) > rounding;
}

// Wider than costs_points: a shortfall of a single point puts a QSO on the list even when it is
// within the allowance, and it then appears as a remark.
bool in_ubn(const EntrantView& view, std::size_t q) {
    const crosscheck::Verdict& verdict = verdicts_of(view)[q];
    if (look_of(verdict.status).lost || below_claim(view, q) > 0) return true;
    if (!verdict.has_note()) return false;
    // Of the QSOs that lost nothing, those with a note are listed, save one kind: a confirmed QSO
    // decided by another station's record whose verdict is not marked as remarked. Its note alone
    // is no reason to list it.
    return verdict.status != crosscheck::QsoStatus::confirmed || !verdict.decided_by || verdict.remarked;
}

// Makes the list that both entrant_page and ubn_text take. They depend on its order and on its
// row.qso indices, so it has to come from the same view that they are given.
std::vector<UbnRow> ubn_rows(const EntrantView& view) {
    const crosscheck::StationLog& station = log_of(view).station;
    const std::vector<crosscheck::Verdict>& verdicts = verdicts_of(view);
    std::vector<UbnRow> rows;
    for (std::size_t q = 0; q < station.qsos.size(); ++q) {
        if (!in_ubn(view, q)) continue;
        UbnRow row;
        row.qso = q;
        row.cost = costs_points(view, q);
        // The record is found by two numbers: the log it is in and the QSO within that log.
        // Without a record the other station's fields stay empty, and ubn_text goes by the empty
        // call to leave out its "logged:" line.
        if (const std::optional<crosscheck::Verdict::Record> found = verdicts[q].decided_by) {
            const crosscheck::StationLog& other = view.logs[found->log].station;
            const crosscheck::CheckQso& record = other.qsos[found->qso];
            row.call = other.call;
            row.when = time_text(record);
            row.serial = record.sent_serial();
            row.locator = record.locator();
            // The note names that record with the time as the report gives
            // every other; the page links it to the other station's page.
            const std::string named = crosscheck::record_reference(other, record, row.when);
            row.reason = crosscheck::note_text(verdicts[q], named);
            // The link covers the name as it was put into the reason, so its length is that of
            // `named`, which carries the reformatted time. Where the note names no record,
            // named_at is left untouched and the reason is shown without a link.
            if (verdicts[q].names_record()) {
                row.named_at = verdicts[q].named_at;
                row.named_size = named.size();
                // found->log is the number of a log and not of an entry, so the page is looked up
                // through entry_of_log.
                row.record_page = band_link(view.standings.entries[view.standings.entry_of_log[found->log]]);
            }
        } else {
            row.reason = verdicts[q].note;
        }
        rows.push_back(std::move(row));
    }
    // Rows that cost points come first, grouped by status in enumerator order; remarks follow. Two
    // remarks compare as equal whatever their status, and the stable sort then keeps them, like
    // the rows within a status, in the order of the log. The page splits the list at the first
    // remark, and both reports set their headings where the status changes, so all of them need
    // this order.
    std::stable_sort(rows.begin(), rows.end(), [&](const UbnRow& a, const UbnRow& b) {
        if (a.cost != b.cost) return a.cost;
        return a.cost && verdicts[a.qso].status < verdicts[b.qso].status;
    });
    return rows;
}

std::string entrant_title(const EntrantView& view) {
    const crosscheck::StationLog& station = log_of(view).station;
    return station.call + ", " + std::to_string(station.band) + " MHz";
}

std::string entrant_page(const EntrantView& view, const std::vector<UbnRow>& ubn, std::string_view map_text) {
    const crosscheck::ContestLog& log = log_of(view);
    const crosscheck::StationLog& station = log.station;
    const Entry& entry = view.entry;
    std::string out;
    // A guess at the final size to spare reallocations, 48192 bytes for 100 QSOs. The page may
    // grow beyond it.
    out.reserve(8192 + station.qsos.size() * 400);
    start_page(out, entrant_title(view) + ": checked log, " + contest_title(view.standings));
    out += "<p><a href=\"../index.html\">";
    append_escaped(out, contest_title(view.standings));
    out += "</a>";
    if (const Station& own = view.standings.stations[entry.station]; own.paged) {
        out += " | <a href=\"";
        append_escaped(out, station_link(own));
        out += "\">Every band of ";
        append_escaped(out, own.call);
        out += "</a>";
    }
    out += "</p>\n<h1>";
    append_escaped(out, entrant_title(view));
    out += "</h1>\n";
    // view.changes may be null, and then neither this line nor the section on changes further down
    // is written.
    if (view.changes) out += results_status_line(*view.changes, "../", false);
    out += "<h2>Summary</h2>\n";
    open_wide(out, "Summary");
    out += "<table>\n";
    add_caption(out, "Summary: as claimed and as checked", true);
    out += "<thead><tr><td></td><th scope=\"col\">Claimed</th><th scope=\"col\">Checked</th></tr></thead>\n<tbody>\n";
    summary_row(out, "Locator", station.locator, station.locator);
    summary_row(out, "Section", log.section, log.category);
    summary_row(out, "Rank", "", band_rank_text(entry, log));
    summary_row(out, "QSOs", std::to_string(station.qsos.size()), std::to_string(entry.tally.kept));
    summary_row(out, "Score", log.claimed_score, std::to_string(entry.tally.checked));
    summary_row(out, "Best DX", log.header.value("CODXC"), best_dx(view));
    summary_row(out, "Rule", "", scoring::rule_name(view.standings.rule));
    summary_row(out, "Multiplier", "", std::to_string(log.multiplier));
    if (!log.profile.empty()) summary_row(out, "Profile", "", log.profile);
    out += "</tbody></table>";
    close_wide(out);
    add_claim_and_bands(out, view);
    add_score_steps(out, view);
    add_log_decisions(out, log);
    if (view.changes) out += entrant_changes_section(*view.changes, entrant_key(station.band, station.call));
    out += "<h2>Status of the QSOs</h2>\n";
    open_wide(out, "Status of the QSOs");
    out += "<table>\n";
    add_caption(out, "QSOs by status", true);
    out += "<tbody>\n";
    // Statuses with no QSO are listed too, with 0, unlike in ubn_count_line, which passes them
    // over.
    for (const StatusLook& look : status_looks()) {
        out += "<tr><th scope=\"row\">";
        add_swatch(out, look.colour);
        out += look.name;
        out += "</th>";
        add_number_cell(out, entry.tally.counts[static_cast<int>(look.status)]);
        out += "</tr>\n";
    }
    out += "</tbody></table>";
    close_wide(out);

    out += "<h2>QSOs that cost points</h2>\n<p>";
    // "None" is for a list with no rows at all. A list of remarks alone goes to ubn_count_line,
    // which says that no QSO cost points and how many carry a remark.
    append_escaped(out, ubn.empty() ? std::string("None: every QSO stands as logged.") : ubn_count_line(view, ubn));
    out += "</p>\n";
    // Since the rows that cost points come first, the first remark divides the list into two
    // unbroken ranges. Each is passed on as a span without copying, and an empty range gets no
    // table.
    const auto remarks = std::find_if(ubn.begin(), ubn.end(), [](const UbnRow& row) { return !row.cost; });
    if (remarks != ubn.begin()) add_ubn_table(out, view, {ubn.begin(), remarks}, "QSOs that cost points", true);
    // Unfolded, the page shows only what cost points.
    if (remarks != ubn.end()) {
        out += "<details>\n<summary>QSOs with a remark only, no points lost (" +
               std::to_string(ubn.end() - remarks) + ")</summary>\n";
        add_ubn_table(out, view, {remarks, ubn.end()}, "QSOs with a remark only", false);
        out += "</details>\n";
    }
    out += "<p><a href=\"";
    // The text and the map are linked by bare file name, so they have to be stored beside this
    // page under the same entry name.
    append_escaped(out, entry.name + ".txt");
    // The map opened on its own shows each line's call and status when
    // pointed at, which an image in a page does not.
    out += "\">This list as plain text</a></p>\n<h2>Map</h2>\n<figure><a href=\"";
    append_escaped(out, entry.name + ".svg");
    out += "\"><img class=\"map\" src=\"";
    append_escaped(out, entry.name + ".svg");
    out += "\" alt=\"Map of the QSOs of ";
    append_escaped(out, entrant_title(view));
    out += "\"></a>\n<figcaption>";
    append_escaped(out, map_text);
    out += " <a href=\"";
    append_escaped(out, entry.name + ".svg");
    out += "\">The map on its own</a>, where each line names its QSO.</figcaption></figure>\n";
    end_page(out, view.standings.logs_up_to, view.standings.status);
    return out;
}

// Gives the page's content as plain text, from the same helpers, so the figures agree. Text from
// the logs goes through shown_text here instead of being escaped for HTML.
std::string ubn_text(const EntrantView& view, const std::vector<UbnRow>& ubn) {
    const crosscheck::ContestLog& log = log_of(view);
    const crosscheck::StationLog& station = log.station;
    const std::vector<crosscheck::Verdict>& verdicts = verdicts_of(view);
    std::string out;
    out += shown_text("UBN report: " + entrant_title(view) + ", " + contest_title(view.standings)) + "\n";
    if (!view.standings.period.empty()) out += shown_text(view.standings.period) + "\n";
    out += "\nLocator " + shown_text(station.locator) + ", rule " + scoring::rule_name(view.standings.rule) +
           ", multiplier " + std::to_string(log.multiplier) + "\n";
    out += "QSOs    claimed " + std::to_string(station.qsos.size()) + ", checked " + std::to_string(view.entry.tally.kept) + "\n";
    out += "Score   claimed " + shown_text(log.claimed_score) + ", checked " +
           std::to_string(view.entry.tally.checked) + "\n";
    out += "Best DX " + (best_dx(view).empty() ? std::string("none") : shown_text(best_dx(view))) + "\n";
    if (!log.profile.empty()) out += "Profile " + shown_text(log.profile) + "\n";
    if (!view.entry.tally.note.empty()) out += "Claim   " + shown_text(view.entry.tally.note) + "\n";
    if (const std::string bands = other_bands_text(view, false); !bands.empty()) out += "Bands   " + bands + "\n";
    out += "\nHow the score adds up:\n";
    if (const std::string said = claim_said(view); !said.empty()) out += said + "\n";
    const std::vector<ScoreLine> steps = score_lines(view);
    std::vector<std::string> named;
    std::size_t width = 0;
    for (const ScoreLine& line : steps) {
        // The count arrives as text, so one is told from many by comparing with "1": "(1 QSO)" but
        // "(12 QSOs)". Factors and the bonus have an empty count and get no brackets.
        named.push_back(line.step + (line.qsos.empty() ? "" : " (" + line.qsos + " QSO" + (line.qsos == "1" ? ")" : "s)")));
        // The first pass finds the longest label, and the second pads each to that width, so that
        // the figures start in one column. The width is never below a label's size, which keeps
        // the subtraction there from wrapping round.
        width = std::max(width, named.back().size());
    }
    for (std::size_t n = 0; n < steps.size(); ++n)
        out += "  " + named[n] + std::string(width - named[n].size(), ' ') + " " + shown_figure(steps[n], "x") + "\n";
    out += "\n";
    for (const std::string& decision : log.decisions) out += "Log     " + shown_text(decision) + "\n";
    if (!log.decisions.empty()) out += "\n";
    if (view.changes)
        if (const std::string changed = entrant_changes_text(*view.changes, entrant_key(station.band, station.call));
            !changed.empty())
            out += changed + "\n";
    for (const StatusLook& look : status_looks()) {
        char line[64];
        std::snprintf(line, sizeof line, "%-16s %ld\n", look.name, view.entry.tally.counts[static_cast<int>(look.status)]);
        out += line;
    }
    if (!ubn.empty()) out += "\n" + ubn_count_line(view, ubn) + "\n";
    // Each heading only over QSOs it heads; the first says how times read.
    const bool costs = std::any_of(ubn.begin(), ubn.end(), [](const UbnRow& row) { return row.cost; });
    if (costs) out += "\nQSOs that cost points (times UTC):\n";
    const char* status_seen = nullptr;
    bool remarks_seen = false;
    for (const UbnRow& other : ubn) {
        const crosscheck::CheckQso& qso = station.qsos[other.qso];
        const crosscheck::Verdict& verdict = verdicts[other.qso];
        // Starts a heading when the status differs from that of the row before. It compares the
        // name pointers and not their letters, which relies on look_of giving the same pointer for
        // the same status.
        if (other.cost && status_seen != look_of(verdict.status).name) {
            status_seen = look_of(verdict.status).name;
            out.append("  ").append(status_seen).append(":\n");
        }
        if (!other.cost && !remarks_seen) {
            remarks_seen = true;
            out += costs ? "\nQSOs with a remark only, no points lost:\n"
                         : "\nQSOs with a remark only, no points lost (times UTC):\n";
        }
        std::string logged = time_text(qso);
        logged.append(" ").append(qso.call()).append(" ").append(qso.locator()).append(serial_text(qso.received_serial()));
        // A whole line reads like "... nr 005: dupe, points 120 -> 0; reason", with the other
        // station's record indented below it where there is one.
        out += shown_text(logged) + ": " + look_of(verdict.status).name + ", points " +
               shown_text(points_text(view, qso, verdict));
        if (!other.reason.empty()) out += "; " + shown_text(other.reason);
        if (!other.call.empty())
            out += "\n    " + shown_text(other.call + " logged: " + other.when + serial_text(other.serial) + " " +
                                              other.locator);
        out += "\n";
    }
    if (ubn.empty()) out += "\nNone: every QSO stands as logged.\n";
    return out;
}

MapInput entrant_map(const EntrantView& view) {
    const crosscheck::StationLog& station = log_of(view).station;
    const std::vector<crosscheck::Verdict>& verdicts = verdicts_of(view);
    MapInput map;
    map.title = map_title(station.call, station.band, station.locator);
    map.locator = station.locator;
    // The kinds are filled in the order of status_looks, while each line below is given its status
    // as a number. For that number to point at the right kind, the looks have to run in enumerator
    // order with none left out.
    for (const StatusLook& look : status_looks()) map.kinds.push_back(map_kind(look));
    map.lines.reserve(station.qsos.size());
    // One placer serves the whole log, as the rule and the station's own locator are the same for
    // every QSO. Each QSO is handed to the map, the lost ones included, with its status as its
    // kind.
    const QsoPlacer placer(view.standings.rule, station.locator);
    for (std::size_t q = 0; q < station.qsos.size(); ++q)
        add_qso_line(map, placer, station.qsos[q].call(), station.qsos[q].locator(), static_cast<int>(verdicts[q].status));
    return map;
}

}  // namespace qrb::report
