// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/indexpage.h"

#include "crosscheck/checkreport.h"
#include "report/escape.h"
#include "report/page.h"
#include "report/statuses.h"
#include "scoring/scorerule.h"

namespace qrb::report {

namespace {

void table_head(std::string& out) {
    out += "<div class=\"wide\"><table class=\"results\">\n<thead><tr>";
    for (const char* name : {"Rank", "Call", "Locator", "Section", "QSOs claimed", "QSOs checked", "Claimed score",
                             "Checked score", "Best DX", "km"})
        add_heading_cell(out, name);
    for (const StatusLook& look : status_looks()) add_heading_cell(out, look.name);
    out += "</tr></thead>\n<tbody>\n";
}

void table_row(std::string& out, const Entry& entry, const crosscheck::ContestLog& log) {
    const crosscheck::LogTally& tally = entry.tally;
    out += "<tr>";
    if (log.check_log)
        add_cell(out, "check");
    else
        add_number_cell(out, entry.tally.rank);
    out += "<td><a href=\"";
    append_escaped(out, page_path(entry));
    out += "\">";
    append_escaped(out, log.station.call);
    out += "</a></td>";
    add_cell(out, log.station.locator);
    add_cell(out, log.section);
    add_number_cell(out, static_cast<long>(log.station.qsos.size()));
    add_number_cell(out, entry.kept);
    add_cell(out, log.claimed_score);
    add_number_cell(out, tally.checked);
    add_cell(out, tally.odx_km >= 0 ? log.station.qsos[tally.odx].call() : "");
    if (tally.odx_km >= 0)
        add_number_cell(out, tally.odx_km);
    else
        add_cell(out, "");
    for (const StatusLook& look : status_looks()) add_number_cell(out, tally.counts[static_cast<int>(look.status)]);
    out += "</tr>\n";
}

}  // namespace

std::string contest_title(const Standings& standings) {
    return standings.contest.empty() ? "Contest results" : standings.contest;
}

std::string index_page(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs,
                       const std::string& status_line) {
    std::string out;
    out.reserve(4096 + standings.entries.size() * 600);
    const std::string title = contest_title(standings);
    start_page(out, title);
    out += "<h1>";
    append_escaped(out, title);
    out += "</h1>\n" + status_line + "<p>";
    if (!standings.period.empty()) {
        append_escaped(out, standings.period);
        out += ". ";
    }
    out += std::to_string(logs.size()) + " logs checked against each other; scored by the ";
    out += scoring::rule_name(standings.rule);
    out += " rule. <a href=\"results.csv\">results.csv</a></p>\n<p>";
    for (const StatusLook& look : status_looks()) {
        add_swatch(out, look.colour);
        out += look.name;
        out += look.lost ? " (lost) " : " ";
    }
    out += "</p>\n";
    const Entry* previous = nullptr;
    for (const Entry& entry : standings.entries) {
        const crosscheck::ContestLog& log = logs[entry.tally.log];
        if (!previous || !crosscheck::ranked_together(logs[previous->tally.log], log)) {
            if (previous) out += "</tbody></table></div>\n";
            out += "<h2>" + std::to_string(log.station.band) + " MHz, ";
            if (log.check_log) out += "check logs (not ranked): ";
            append_escaped(out, log.category.empty() ? "no section given" : log.category);
            out += "</h2>\n";
            table_head(out);
        }
        table_row(out, entry, log);
        previous = &entry;
    }
    if (previous) out += "</tbody></table></div>\n";
    end_page(out);
    return out;
}

}  // namespace qrb::report
