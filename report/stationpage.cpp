// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/stationpage.h"

#include "report/entrantpage.h"
#include "report/escape.h"
#include "report/indexpage.h"
#include "report/page.h"

namespace qrb::report {

namespace {

// "D (144+432): rank 1 of 3, 5400 points" for each sum the station is in.
std::vector<std::string> sums_of(const Standings& standings, const Station& station,
                                 const std::vector<crosscheck::ContestLog>& logs) {
    std::vector<std::string> lines;
    for (const crosscheck::EntrantTally& sum : standings.sums) {
        // A Station doesn't hold its own index, so it is read from its first entry, which
        // standings() gives every station when it creates it. The first tally is enough to
        // identify the sum's station, as a sum covers the bands of one entrant.
        if (sum.tallies.empty() || standings.entries[sum.tallies.front()].station !=
                                       standings.entries[station.entries.front()].station)
            continue;
        // The sum's tallies are positions in standings.ranked, so bands_text() needs that list as
        // well as the logs.
        lines.push_back(sum.category + " (" + crosscheck::bands_text(logs, standings.ranked, sum) + " MHz): rank " +
                        std::to_string(sum.rank) + ", " + std::to_string(sum.checked) + " points");
    }
    return lines;
}

}  // namespace

// The check log test comes first, so a check log is named as such even if its band isn't ranked
// either. Only a log that passes both tests shows the rank from its tally.
std::string band_rank_text(const Entry& entry, const crosscheck::ContestLog& log) {
    if (log.check_log) return "check log, not ranked";
    if (!log.band_ranked) return "ranked in the sum of its bands";
    return std::to_string(entry.tally.rank);
}

// Builds the page in one string: a table row for each of the station's entries, then the sums it
// is ranked on, then the link to the text report. Rows follow station.entries, which standings()
// has already sorted by band.
std::string station_page(const Standings& standings, const Station& station,
                         const std::vector<crosscheck::ContestLog>& logs) {
    std::string out;
    const std::string title = station.call + ", all bands";
    start_page(out, title + ": " + contest_title(standings));
    // The page lies in the entrant folder, one level below the index.
    out += "<p><a href=\"../index.html\">";
    append_escaped(out, contest_title(standings));
    out += "</a></p>\n<h1>";
    append_escaped(out, title);
    out += "</h1>\n<h2>Bands</h2>\n<div class=\"wide\"><table>\n<thead><tr>";
    for (const char* name : {"Band", "Call", "Section", "Category", "Rank", "QSOs claimed", "QSOs checked",
                             "Claimed score", "Multiplier", "Checked score"})
        add_heading_cell(out, name);
    out += "</tr></thead>\n<tbody>\n";
    for (const std::size_t e : station.entries) {
        const Entry& entry = standings.entries[e];
        const crosscheck::ContestLog& log = logs[entry.tally.log];
        out += "<tr><td><a href=\"";
        // For an entry in folder 144 this gives ../144/ and then the file name, which is right
        // from the entrant folder too.
        append_escaped(out, band_link(entry));
        out += "\">";
        append_escaped(out, crosscheck::band_text(log.station.band));
        out += "</a></td>";
        add_cell(out, log.station.call);
        add_cell(out, log.section);
        // A check log competes in no category, so its cell stays empty, while its section is still
        // shown.
        add_cell(out, log.check_log ? "" : log.category);
        add_cell(out, band_rank_text(entry, log));
        // Counts every QSO in the log, whatever its verdict, so it can be compared with the kept
        // count in the next cell.
        add_number_cell(out, static_cast<long>(log.station.qsos.size()));
        add_number_cell(out, entry.tally.kept);
        add_cell(out, log.claimed_score);
        add_number_cell(out, log.multiplier);
        add_number_cell(out, entry.tally.checked);
        out += "</tr>\n";
    }
    out += "</tbody></table></div>\n";
    const std::vector<std::string> sums = sums_of(standings, station, logs);
    // A station with several bands may be in no sum at all, and then the heading and its list are
    // left out together.
    if (!sums.empty()) {
        out += "<h2>Ranked on the sum of its bands</h2>\n<ul>\n";
        for (const std::string& line : sums) {
            out += "<li>";
            append_escaped(out, line);
            out += "</li>\n";
        }
        out += "</ul>\n";
    }
    out += "<p><a href=\"";
    // The bare file name is enough because page_path() and text_path() put a station's page and
    // its text in the same folder.
    append_escaped(out, station.name + ".txt");
    out += "\">The UBN report of every band as plain text</a></p>\n";
    end_page(out, standings.logs_up_to, standings.status);
    return out;
}

// Puts the title and the sums at the top, using the same sums_of() lines as the page so that both
// agree, then adds one report per band. Without a sum, the first band follows the title directly.
std::string station_text(const Standings& standings, const Station& station,
                         const std::vector<crosscheck::ContestLog>& logs,
                         const std::vector<std::vector<crosscheck::Verdict>>& verdicts) {
    std::string out = shown_text("UBN report: " + station.call + ", all bands, " + contest_title(standings)) + "\n";
    for (const std::string& line : sums_of(standings, station, logs)) out += shown_text(line) + "\n";
    for (const std::size_t e : station.entries) {
        // Each section is made from a view of one entry, so its title and rows belong to that
        // band's log alone. The verdicts of all logs go along, as the view takes the whole set.
        const EntrantView view{standings, standings.entries[e], logs, verdicts};
        out += "\n==== " + shown_text(entrant_title(view)) + " ====\n\n";
        out += ubn_text(view, ubn_rows(view));
    }
    return out;
}

}  // namespace qrb::report
