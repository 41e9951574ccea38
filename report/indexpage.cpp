// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/indexpage.h"

#include <algorithm>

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
void table_head(std::string& out, const std::string& caption, crosscheck::ResultWriter writer) {
    open_wide(out, caption);
    out += "<table class=\"results\">\n";
    add_caption(out, caption, true);
    out += "<thead><tr>";
    for (const crosscheck::ResultColumn& column : crosscheck::result_columns(writer)) add_heading_cell(out, column.heading);
    out += "</tr></thead>\n<tbody>\n";
}

// The call, linked to its page unless the reports are private: then no
// public page names the page an entrant alone is sent.
void add_page_link(std::string& out, const Standings& standings, const std::string& path, std::string_view text) {
    if (standings.private_reports) {
        append_escaped(out, text);
        return;
    }
    out += "<a href=\"";
    append_escaped(out, path);
    out += "\">";
    append_escaped(out, text);
    out += "</a>";
}

void close_results(std::string& out) {
    out += "</tbody></table>";
    close_wide(out);
}

// A row's cells as `writer` shows them: the call linked to `page`, the
// bands by bands(out).
template <typename Bands>
void result_cells(std::string& out, const Standings& standings, crosscheck::ResultWriter writer,
                  const crosscheck::ResultRow& row, const std::string& page, const Bands& bands) {
    for (const crosscheck::ResultColumn& column : crosscheck::result_columns(writer)) {
        const crosscheck::ResultCell cell = column.cell(row, writer);
        const std::string_view key = column.key;
        if (key == "call") {
            out += "<td>";
            add_page_link(out, standings, page, cell.text);
            out += "</td>";
        } else if (key == "bands") {
            out += "<td>";
            bands(out);
            out += "</td>";
        } else if (cell.number) {
            open_cell(out, "n", "");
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
    result_cells(out, standings, crosscheck::ResultWriter::index, {logs, standings.ranked, &entry.tally, nullptr},
                 page_path(entry), [](std::string&) {});
    out += "</tr>\n";
}

// A row of a category that ranks the sum of an entrant's bands: each
// band's score linked to its page.
void sum_row(std::string& out, const Standings& standings, const crosscheck::EntrantTally& sum,
             const std::vector<crosscheck::ContestLog>& logs) {
    const Station& station = standings.stations[standings.entries[sum.tallies.front()].station];
    out += "<tr>";
    result_cells(out, standings, crosscheck::ResultWriter::index_sums, {logs, standings.ranked, nullptr, &sum},
                 page_path(station), [&](std::string& cell) {
                     for (std::size_t t = 0; t < sum.tallies.size(); ++t) {
                         const Entry& band = standings.entries[sum.tallies[t]];
                         if (t > 0) cell += ", ";
                         add_page_link(cell, standings, page_path(band),
                                       std::to_string(logs[band.tally.log].station.band) + " MHz: " +
                                           std::to_string(band.tally.checked));
                     }
                 });
    out += "</tr>\n";
}

}  // namespace

std::string contest_title(const Standings& standings) {
    return standings.contest.empty() ? "Contest results" : standings.contest;
}

namespace {

// One results table: its rows' markup, and where it starts.
struct ResultTable {
    std::string heading;  // plain text
    std::string anchor;   // the id of its heading
    bool sums = false;    // the columns of a sum of bands
    std::vector<std::string> rows;
    // Its first rank's entrants (a tie gives several): call and page; and their score.
    std::vector<std::pair<std::string, std::string>> leaders;
    long best = 0;
    std::string page;     // the file it starts on, once laid out
    ResultTable(std::string heading_of, std::string anchor_of, bool of_sums = false)
        : heading(std::move(heading_of)), anchor(std::move(anchor_of)), sums(of_sums) {}
};

// A part of the results: a band, the sums of the bands, the check logs.
struct ResultSection {
    std::string title, anchor;
    std::string stem;  // its own pages' name, where the results take several: band-144(-2).html
    std::vector<ResultTable> tables;
    std::vector<std::string> pages;  // its pages, once laid out
    ResultSection(std::string title_of, std::string anchor_of, std::string stem_of)
        : title(std::move(title_of)), anchor(std::move(anchor_of)), stem(std::move(stem_of)) {}
    std::size_t rows() const {
        std::size_t n = 0;
        for (const ResultTable& t : tables) n += t.rows.size();
        return n;
    }
};

// A band's categories, ordered as the rules list them; without a rules
// file's categories (one per PSect spelling) by their best score, so that
// the band's best score is in its first table.
std::vector<std::vector<std::size_t>> ordered_categories(const Standings& standings,
                                                         const std::vector<crosscheck::ContestLog>& logs,
                                                         std::vector<std::vector<std::size_t>> groups) {
    const auto place = [&](const std::vector<std::size_t>& group) {
        const std::string& category = logs[standings.entries[group.front()].tally.log].category;
        const auto found = std::find(standings.category_order.begin(), standings.category_order.end(), category);
        return static_cast<std::size_t>(found - standings.category_order.begin());
    };
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
        if (place(a) != place(b)) return place(a) < place(b);
        return standings.entries[a.front()].tally.checked > standings.entries[b.front()].tally.checked;
    });
    return groups;
}

std::string band_heading(int band) { return std::to_string(band) + " MHz"; }

std::string category_heading(const crosscheck::ContestLog& log) {
    return log.category.empty() ? "no section given" : log.category;
}

// The results as sections of tables, in the order the site shows them.
std::vector<ResultSection> result_sections(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs) {
    std::vector<ResultSection> sections;
    ResultSection checks{"Check logs (not ranked)", "check", "check-logs"};
    // Each band's run of entries, cut where its category changes.
    for (std::size_t e = 0; e < standings.entries.size();) {
        const int band = logs[standings.entries[e].tally.log].station.band;
        std::vector<std::vector<std::size_t>> ranked, checked;
        for (; e < standings.entries.size() && logs[standings.entries[e].tally.log].station.band == band; ++e) {
            const crosscheck::ContestLog& log = logs[standings.entries[e].tally.log];
            if (!log.band_ranked && !log.check_log) continue;  // in its category's sum
            auto& groups = log.check_log ? checked : ranked;
            if (groups.empty() ||
                !crosscheck::ranked_together(logs[standings.entries[groups.back().front()].tally.log], log))
                groups.emplace_back();
            groups.back().push_back(e);
        }
        ResultSection section{band_heading(band), std::string("b").append(std::to_string(band)),
                              std::string("band-").append(std::to_string(band))};
        for (const std::vector<std::size_t>& group : ordered_categories(standings, logs, ranked)) {
            const crosscheck::ContestLog& log = logs[standings.entries[group.front()].tally.log];
            ResultTable table{band_heading(band) + ", " + category_heading(log),
                              section.anchor + "-" + std::to_string(section.tables.size() + 1)};
            const crosscheck::LogTally& first = standings.entries[group.front()].tally;
            table.best = first.checked;
            for (const std::size_t entry : group) {
                const Entry& row = standings.entries[entry];
                table.rows.emplace_back();
                table_row(table.rows.back(), standings, row, logs);
                if (row.tally.rank == first.rank)
                    table.leaders.emplace_back(logs[row.tally.log].station.call, page_path(row));
            }
            section.tables.push_back(std::move(table));
        }
        for (const std::vector<std::size_t>& group : checked) {
            const crosscheck::ContestLog& log = logs[standings.entries[group.front()].tally.log];
            ResultTable table{band_heading(band) + ", check logs: " + category_heading(log),
                              "check-" + std::to_string(checks.tables.size() + 1)};
            for (const std::size_t entry : group) {
                table.rows.emplace_back();
                table_row(table.rows.back(), standings, standings.entries[entry], logs);
            }
            checks.tables.push_back(std::move(table));
        }
        if (!section.tables.empty()) sections.push_back(std::move(section));
    }
    ResultSection sums{"All bands", "all", "all-bands"};
    long first_rank = 0;
    for (std::size_t s = 0; s < standings.sums.size(); ++s) {
        const crosscheck::EntrantTally& sum = standings.sums[s];
        if (s == 0 || sum.category != standings.sums[s - 1].category) {
            sums.tables.emplace_back("All bands, " + sum.category + " (the sum of the bands)",
                                     "all-" + std::to_string(sums.tables.size() + 1), true);
            sums.tables.back().best = sum.checked;
            first_rank = sum.rank;
        }
        ResultTable& table = sums.tables.back();
        table.rows.emplace_back();
        sum_row(table.rows.back(), standings, sum, logs);
        if (sum.rank == first_rank)
            table.leaders.emplace_back(
                sum.call, page_path(standings.stations[standings.entries[sum.tallies.front()].station]));
    }
    if (!sums.tables.empty()) sections.push_back(std::move(sums));
    if (!checks.tables.empty()) sections.push_back(std::move(checks));
    return sections;
}

void add_link(std::string& out, const std::string& href, std::string_view text) {
    out += "<a href=\"";
    append_escaped(out, href);
    out += "\">";
    append_escaped(out, text);
    out += "</a>";
}

// A table, or the part of it from row `from` up to `to`: its heading (with
// its anchor where the table starts), and its rows.
void add_table(std::string& out, const ResultTable& table, std::size_t from, std::size_t to) {
    const std::string heading = from == 0 ? table.heading : table.heading + " (continued)";
    out += from == 0 ? "<h3 id=\"" + table.anchor + "\">" : std::string("<h3>");
    append_escaped(out, heading);
    out += "</h3>\n";
    table_head(out, heading, table.sums ? crosscheck::ResultWriter::index_sums : crosscheck::ResultWriter::index);
    for (std::size_t r = from; r < to; ++r) out += table.rows[r];
    close_results(out);
}

// Each band's leaders by category, then the sums' leaders: every entrant
// of the category's first rank (a tie gives several), and its score.
void add_overview(std::string& out, const Standings& standings, const std::vector<ResultSection>& sections) {
    out += "<h2 id=\"overview\">Overview</h2>\n";
    for (const ResultSection& section : sections) {
        if (section.anchor == "check") continue;
        const std::string caption = section.title + ": the leaders of each category";
        open_wide(out, caption);
        out += "<table class=\"overview\">\n";
        add_caption(out, caption);
        out += "<thead><tr>";
        for (const char* name : {"Category", "Leader", "Checked score", "Logs"}) add_heading_cell(out, name);
        out += "</tr></thead>\n<tbody>\n";
        for (const ResultTable& table : section.tables) {
            out += "<tr><th scope=\"row\">";
            // "144 MHz, SINGLE": SINGLE, linked to its table.
            add_link(out, table.page + "#" + table.anchor, std::string_view(table.heading).substr(section.title.size() + 2));
            out += "</th><td>";
            for (std::size_t l = 0; l < table.leaders.size(); ++l) {
                if (l > 0) out += ", ";
                add_page_link(out, standings, table.leaders[l].second, table.leaders[l].first);
            }
            out += "</td>";
            add_number_cell(out, table.best);
            add_number_cell(out, static_cast<long>(table.rows.size()));
            out += "</tr>\n";
        }
        out += "</tbody></table>";
        close_wide(out);
    }
}

void add_contents(std::string& out, const std::vector<ResultSection>& sections, bool disqualified) {
    out += "<nav aria-label=\"Contents\">\n<h2 id=\"contents\">Contents</h2>\n<ul>\n"
           "<li><a href=\"#overview\">Overview</a></li>\n";
    for (const ResultSection& section : sections) {
        out += "<li>";
        add_link(out, section.pages.front() + "#" + section.anchor, section.title);
        if (section.pages.size() > 1) {
            out += " (pages";
            for (std::size_t p = 0; p < section.pages.size(); ++p) {
                out += " ";
                add_link(out, section.pages[p], std::to_string(p + 1));
            }
            out += ")";
        }
        out += "\n<ul>\n";
        for (const ResultTable& table : section.tables) {
            out += "<li>";
            add_link(out, table.page + "#" + table.anchor, table.heading);
            out += "</li>\n";
        }
        out += "</ul></li>\n";
    }
    if (disqualified) out += "<li><a href=\"#disqualified\">Disqualified logs</a></li>\n";
    out += "</ul>\n</nav>\n";
}

void add_disqualified(std::string& out, const Standings& standings) {
    if (standings.left_out.empty()) return;
    out += "<h2 id=\"disqualified\">Disqualified logs</h2>\n<p>Not ranked, and left out of the check: their "
           "QSOs confirm no other log.</p>\n";
    open_wide(out, "Disqualified logs");
    out += "<table class=\"overview\">\n";
    add_caption(out, "Disqualified logs", true);
    out += "<thead><tr>";
    for (const char* name : {"Band", "Call", "Locator", "Section", "Why"}) add_heading_cell(out, name);
    out += "</tr></thead>\n<tbody>\n";
    for (const crosscheck::LeftOut& log : standings.left_out) {
        out += "<tr>";
        add_cell(out, band_heading(log.band));
        add_cell(out, log.call);
        add_cell(out, log.locator);
        add_cell(out, log.section);
        add_cell(out, log.reason);
        out += "</tr>\n";
    }
    out += "</tbody></table>";
    close_wide(out);
}

// The top of every page of the results: the contest, its status, period and rule.
void add_top(std::string& out, const Standings& standings, const std::vector<crosscheck::ContestLog>& logs,
             const std::string& status_line, const std::string& heading) {
    out += "<h1>";
    append_escaped(out, heading);
    out += "</h1>\n" + status_line + "<p>";
    if (!standings.period.empty()) {
        append_escaped(out, standings.period);
        out += ". ";
    }
    out += text::counted(static_cast<long>(logs.size()), "log") + " checked against each other; scored by the ";
    out += scoring::rule_name(standings.rule);
    out += " rule. <a href=\"results.csv\">results.csv</a></p>\n<p>";
    for (const StatusLook& look : status_looks()) {
        add_swatch(out, look.colour);
        out += look.name;
        out += look.lost ? " (lost) " : " ";
    }
    out += "</p>\n";
}

}  // namespace

std::vector<SitePage> index_pages(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs,
                                  const std::string& status_line) {
    std::vector<ResultSection> sections = result_sections(standings, logs);
    std::size_t rows = 0;
    for (const ResultSection& section : sections) rows += section.rows();
    const bool one_page = rows <= index_rows_per_page;
    // Where each table starts: on the index, or on its section's pages of
    // at most index_rows_per_page rows each.
    for (ResultSection& section : sections) {
        std::size_t on_page = 0;
        for (ResultTable& table : section.tables) {
            if (one_page) continue;  // on the index itself: its links are "#anchor"
            if (section.pages.empty() || on_page >= index_rows_per_page) {
                std::string page = section.stem;
                if (!section.pages.empty()) page.append("-").append(std::to_string(section.pages.size() + 1));
                section.pages.push_back(page.append(".html"));
                on_page = 0;
            }
            table.page = section.pages.back();
            on_page += table.rows.size();
            while (on_page > index_rows_per_page) {
                section.pages.push_back(section.stem + "-" + std::to_string(section.pages.size() + 1) + ".html");
                on_page -= index_rows_per_page;
            }
        }
        if (one_page) section.pages = {""};
    }
    const std::string title = contest_title(standings);
    std::vector<SitePage> pages;
    pages.push_back({"index.html", {}});
    std::string& out = pages.front().html;
    out.reserve(8192 + (one_page ? rows * 600 : 0));
    start_page(out, title);
    add_top(out, standings, logs, status_line, title);
    add_overview(out, standings, sections);
    add_contents(out, sections, !standings.left_out.empty());
    if (one_page)
        for (const ResultSection& section : sections) {
            out += "<h2 id=\"" + section.anchor + "\">";
            append_escaped(out, section.title);
            out += "</h2>\n";
            for (const ResultTable& table : section.tables) add_table(out, table, 0, table.rows.size());
        }
    add_disqualified(out, standings);
    end_page(out, standings.logs_up_to, standings.status);
    if (one_page) return pages;
    // A section's pages: the tables cut into pages of at most
    // index_rows_per_page rows, each page linking the others and the index.
    for (const ResultSection& section : sections) {
        std::size_t table = 0, row = 0;
        for (std::size_t p = 0; p < section.pages.size(); ++p) {
            SitePage page{section.pages[p], {}};
            std::string& html = page.html;
            std::string heading = title + ": " + section.title;
            if (section.pages.size() > 1)
                heading += " (page " + std::to_string(p + 1) + " of " + std::to_string(section.pages.size()) + ")";
            start_page(html, heading);
            html += "<p><a href=\"index.html\">";
            append_escaped(html, title);
            html += "</a></p>\n";
            add_top(html, standings, logs, status_line, heading);
            if (section.pages.size() > 1) {
                html += "<nav aria-label=\"Pages\"><p>Pages:";
                for (std::size_t q = 0; q < section.pages.size(); ++q) {
                    html += " ";
                    if (q == p)
                        html += "<strong>" + std::to_string(q + 1) + "</strong>";
                    else
                        add_link(html, section.pages[q], std::to_string(q + 1));
                }
                html += "</p></nav>\n";
            }
            // The section's heading on each page, for the tables' headings under it.
            html += p == 0 ? "<h2 class=\"sr\" id=\"" + section.anchor + "\">" : std::string("<h2 class=\"sr\">");
            append_escaped(html, section.title);
            html += "</h2>\n";
            for (std::size_t left = index_rows_per_page; left > 0 && table < section.tables.size();) {
                const ResultTable& t = section.tables[table];
                const std::size_t to = std::min(t.rows.size(), row + left);
                add_table(html, t, row, to);
                left -= to - row;
                row = to;
                if (row == t.rows.size()) {
                    ++table;
                    row = 0;
                }
            }
            end_page(html, standings.logs_up_to, standings.status);
            pages.push_back(std::move(page));
        }
    }
    return pages;
}

std::string index_page(const Standings& standings, const std::vector<crosscheck::ContestLog>& logs,
                       const std::string& status_line) {
    return std::move(index_pages(standings, logs, status_line).front().html);
}

std::string private_folder_page(const Standings& standings) {
    std::string out;
    const std::string title = contest_title(standings);
    start_page(out, "Entrants' reports: " + title);
    out += "<h1>Entrants' reports</h1>\n<p>Each report in this folder is sent to its entrant alone, under its own "
           "address. <a href=\"../index.html\">The results of ";
    append_escaped(out, title);
    out += "</a></p>\n";
    end_page(out, standings.logs_up_to, standings.status);
    return out;
}

}  // namespace qrb::report
