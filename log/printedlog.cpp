// SPDX-License-Identifier: GPL-3.0-or-later
// The printed log. Every line is built whole, with its CR LF, and then sent
// on its own, so a printer that fails part way has taken exactly the lines
// before the one that failed.
#include "log/printedlog.h"

#include <cstddef>

#include "console/numbers.h"
#include "scoring/shown.h"

namespace qrb::log {

namespace {

constexpr const char* line_end = "\r\n";
constexpr char form_feed = '\f';

// The locator column: the callsign starts at column 7 and is followed by a
// tab to column 21.
constexpr std::size_t locator_column = 21;

std::string line(const std::string& text) { return text + line_end; }

// A tab to a column (counted from 1). A line already at or past it gets one
// blank, so a callsign too long for its column (it can come from a loaded
// file) still stands apart from the locator after it.
void tab_to(std::string& text, std::size_t column) {
    const std::size_t wanted = column - 1;
    text.append(text.size() < wanted ? wanted - text.size() : 1, ' ');
}

std::string page_total(const record::Contest& contest) {
    return " Page Total =" + console::freenumber(contest.pagesum);
}

void send(const std::vector<std::string>& lines, platform::Printer& printer) {
    for (const std::string& each : lines) printer.print(each);
}

}  // namespace

std::vector<std::string> header_lines(const record::Contest& contest) {
    return {
        line("      V U V A Z O V I   version 2.2   For IBM PC    by the qrbtally developers"),
        line(""),
        line("Home Locator " + contest.homeloc + "   Latitude " + console::templatenumber("###.###", contest.homelat) +
             "    Longitude " + console::templatenumber("####.###", contest.homelong) + "      Band" +
             console::freenumber(int{contest.band}) + "MHz"),
        line(""),
        line(" QSO  STATION       LOCATOR  LATITUDE  LONGITUDE   BEARING  DIST(KM)  POINTS"),
        line(""),
    };
}

std::string contact_line(const record::Contest& contest) {
    // Built in place: one line per contact, with room for the widest.
    std::string text;
    text.reserve(96);
    text += console::templatenumber("####", int{contest.qsocount});
    text += "  ";
    text += contest.station;
    tab_to(text, locator_column);
    text += contest.otherloc;
    text += "   ";
    text += console::templatenumber("###.###", contest.otherlat);
    text += "   ";
    text += console::templatenumber("####.###", contest.otherlong);
    text += "     ";
    if (contest.isdupe == 1) {
        text += "  DUPE QSO ";
        text += console::templatenumber("####", int{contest.dupeof});
        text += "   ";
    } else {
        text += console::templatenumber("###", scoring::shown_bearing(contest.bearing));
        text += "     ";
        text += console::templatenumber("#####", scoring::shown_km(contest.distkm));
        text += "     ";
    }
    text += console::templatenumber("#####", contest.points);
    text += line_end;
    return text;
}

std::vector<std::string> page_total_lines(const record::Contest& contest) {
    return {line(""), line(page_total(contest)), line(std::string(1, form_feed))};
}

std::vector<std::string> total_score_lines(const record::Contest& contest) {
    std::vector<std::string> lines{line("")};
    if (contest.pagesum != 0 && contest.pagetotals == "Y") lines.push_back(line(page_total(contest)));
    lines.push_back(line(""));
    lines.push_back(line(" No. of QSOs =" + console::freenumber(int{contest.qsocount}) + "     Max DX =" +
                         console::freenumber(int{contest.maxdx}) + "kms" + "  Total Score =" +
                         console::freenumber(contest.scoresum) + "points"));
    lines.push_back(line(""));
    return lines;
}

void print_header(const record::Contest& contest, platform::Printer& printer) { send(header_lines(contest), printer); }
void print_contact(const record::Contest& contest, platform::Printer& printer) { printer.print(contact_line(contest)); }
void print_page_total(const record::Contest& contest, platform::Printer& printer) {
    send(page_total_lines(contest), printer);
}
void print_total_score(const record::Contest& contest, platform::Printer& printer) {
    send(total_score_lines(contest), printer);
}

}  // namespace qrb::log
