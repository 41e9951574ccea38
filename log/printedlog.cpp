// The printed log. Every line is built whole, with its CR LF, and then sent
// on its own, so a printer that fails part way has taken exactly the lines
// before the one that failed.
#include "log/printedlog.h"

#include <cstddef>

#include "console/numbers.h"
#include "scoring/shown.h"

namespace {

constexpr const char* lineend = "\r\n";
constexpr char formfeed = '\f';

// The locator column: the callsign starts at column 7 and is followed by a
// tab to column 21.
constexpr std::size_t locatorcolumn = 21;

std::string line(const std::string& text) { return text + lineend; }

// A tab to a column (counted from 1). A line already at or past it gets one
// blank, so a callsign too long for its column (it can come from a loaded
// file) still stands apart from the locator after it.
void tabto(std::string& text, std::size_t column) {
    const std::size_t wanted = column - 1;
    text.append(text.size() < wanted ? wanted - text.size() : 1, ' ');
}

std::string pagetotal(const Contest& contest) { return " Page Total =" + freenumber(contest.pagesum); }

void send(const std::vector<std::string>& lines, Printer& printer) {
    for (const std::string& each : lines) printer.print(each);
}

}  // namespace

std::vector<std::string> headerlines(const Contest& contest) {
    return {
        line("      V U V A Z O V I   version 2.2   For IBM PC    by the qrbtally developers"),
        line(""),
        line("Home Locator " + contest.homeloc + "   Latitude " + templatenumber("###.###", contest.homelat) +
             "    Longitude " + templatenumber("####.###", contest.homelong) + "      Band" +
             freenumber(int{contest.band}) + "MHz"),
        line(""),
        line(" QSO  STATION       LOCATOR  LATITUDE  LONGITUDE   BEARING  DIST(KM)  POINTS"),
        line(""),
    };
}

std::string contactline(const Contest& contest) {
    // Built in place: one line per contact, with room for the widest.
    std::string text;
    text.reserve(96);
    text += templatenumber("####", int{contest.qsocount});
    text += "  ";
    text += contest.station;
    tabto(text, locatorcolumn);
    text += contest.otherloc;
    text += "   ";
    text += templatenumber("###.###", contest.otherlat);
    text += "   ";
    text += templatenumber("####.###", contest.otherlong);
    text += "     ";
    if (contest.isdupe == 1) {
        text += "  DUPE QSO ";
        text += templatenumber("####", int{contest.dupeof});
        text += "   ";
    } else {
        text += templatenumber("###", shownbearing(contest.bearing));
        text += "     ";
        text += templatenumber("#####", shownkm(contest.distkm));
        text += "     ";
    }
    text += templatenumber("#####", contest.points);
    text += lineend;
    return text;
}

std::vector<std::string> pagetotallines(const Contest& contest) {
    return {line(""), line(pagetotal(contest)), line(std::string(1, formfeed))};
}

std::vector<std::string> totalscorelines(const Contest& contest) {
    std::vector<std::string> lines{line("")};
    if (contest.pagesum != 0 && contest.pagetotals == "Y") lines.push_back(line(pagetotal(contest)));
    lines.push_back(line(""));
    lines.push_back(line(" No. of QSOs =" + freenumber(int{contest.qsocount}) + "     Max DX =" +
                         freenumber(int{contest.maxdx}) + "kms" + "  Total Score =" +
                         freenumber(contest.scoresum) + "points"));
    lines.push_back(line(""));
    return lines;
}

void printheader(const Contest& contest, Printer& printer) { send(headerlines(contest), printer); }
void printcontact(const Contest& contest, Printer& printer) { printer.print(contactline(contest)); }
void printpagetotal(const Contest& contest, Printer& printer) { send(pagetotallines(contest), printer); }
void printtotalscore(const Contest& contest, Printer& printer) { send(totalscorelines(contest), printer); }
