// SPDX-License-Identifier: GPL-3.0-or-later
// The site of a generated contest as a reader's browser shows it: headless
// Chromium opens the front page and a sample of entrant pages and maps.
// Screenshots are left in the build folder for a person to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/check.h"
#include "cli/score.h"
#include "report/escape.h"
#include "report/statuses.h"
#include "tests/support/commandrun.h"
#include "tests/support/contestgen.h"
#include "tests/support/handcontests.h"
#include "tests/support/scoresteps.h"
#include "tests/support/tempfolder.h"

namespace qrb::cli {

namespace {

namespace fs = std::filesystem;

// QRB_CHROMIUM, else chromium on the PATH; "" when there is none.
std::string chromium() {
    if (const char* given = std::getenv("QRB_CHROMIUM"); given && *given) return given;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        for (const char* name : {"chromium", "chromium-browser"})
            if (::access((fs::path(dir) / name).c_str(), X_OK) == 0) return (fs::path(dir) / name).string();
    return "";
}

std::string read(const fs::path& path) { return test::file_bytes(path); }

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Browsed {
    std::string dom;
    std::vector<std::string> console;  // every line the page wrote on the console
};

class Browser {
public:
    Browser(std::string program, fs::path work) : program_(std::move(program)), work_(std::move(work)) {}

    // The page's DOM once loaded, and its console; options are more of
    // the browser's.
    Browsed open(const fs::path& page, const std::string& options = "") const {
        const fs::path err = work_ / "chromium.err";
        const std::string dom =
            run(options + " --enable-logging=stderr --v=0 --dump-dom " + quoted("file://" + page.string()), err);
        Browsed browsed{dom, {}};
        std::istringstream lines(read(err));
        for (std::string line; std::getline(lines, line);)
            if (line.find(":CONSOLE") != std::string::npos) browsed.console.push_back(line);
        return browsed;
    }

    // The page as printed on paper of its size (A4 or Letter), as
    // pdftotext lays out its text; what falls off the paper is not in it.
    std::string printed(const fs::path& page, const std::string& paper) const {
        const fs::path sized = work_ / ("print-" + paper + ".html");
        std::string html = read(page);
        html.insert(html.find("<style>") + 7, "@page{size:" + paper + "}");
        std::ofstream(sized, std::ios::binary) << html;
        const fs::path pdf = work_ / ("print-" + paper + ".pdf");
        run("--no-pdf-header-footer --print-to-pdf=" + quoted(pdf.string()) + " " + quoted("file://" + sized.string()),
            work_ / "chromium.err");
        return output_of("pdftotext -layout " + quoted(pdf.string()) + " - 2>/dev/null");
    }

    // The rules axe-core finds the page breaks, each with the elements that
    // break it: the page is copied beside itself with the checker and a
    // script that writes what it found into the page, read from its DOM
    // once the checker has run (virtual time lets its timers run out).
    std::vector<std::string> accessibility_violations(const fs::path& page) const {
        std::string html = read(page);
        const std::string run_it =
            "<script src=\"file://" QRB_AXE_CORE "\"></script><script>"
            "axe.run(document).then(found => {const out = document.createElement('pre'); out.id = 'axe-found';"
            "out.textContent = found.violations.map(v => v.id + ': ' + v.nodes.map(n => n.target.join(' '))"
            ".join(', ')).join('\\n') + '\\nchecked'; document.body.appendChild(out);})"
            ".catch(e => console.error('axe: ' + e));</script>";
        html.insert(html.rfind("</body>"), run_it);
        const fs::path copy = page.parent_path() / ("axe-" + page.filename().string());
        std::ofstream(copy, std::ios::binary) << html;
        const std::string dom = run("--virtual-time-budget=60000 --dump-dom " + quoted("file://" + copy.string()),
                                    work_ / "chromium.err");
        fs::remove(copy);
        const std::size_t at = dom.find("<pre id=\"axe-found\">");
        EXPECT_NE(at, std::string::npos) << page << ": axe-core did not finish: " << read(work_ / "chromium.err");
        std::vector<std::string> violations;
        if (at == std::string::npos) return violations;
        std::istringstream lines(dom.substr(at + 20, dom.find("</pre>", at) - at - 20));
        bool checked = false;
        for (std::string line; std::getline(lines, line);) {
            if (line == "checked") checked = true;
            else if (!line.empty()) violations.push_back(line);
        }
        EXPECT_TRUE(checked) << page;
        return violations;
    }

    void screenshot(const fs::path& page, const fs::path& png, const std::string& size = "1200,1800") const {
        run("--window-size=" + size + " --screenshot=" + quoted(png.string()) + " " + quoted("file://" + page.string()),
            work_ / "chromium.err");
    }

private:
    std::string run(const std::string& words, const fs::path& err) const {
        // A profile of its own, nothing fetched in the background; the
        // sandbox needs a user other than root.
        std::string command = "timeout 120 " + quoted(program_) +
                              " --headless --disable-gpu --no-first-run --disable-background-networking"
                              " --disable-component-update --disable-sync --disable-extensions --user-data-dir=" +
                              quoted((work_ / "profile").string()) + (::geteuid() == 0 ? " --no-sandbox " : " ") +
                              words + " 2>" + quoted(err.string());
        return output_of(command);
    }

    // What a shell command writes on its standard output; it must end well.
    static std::string output_of(const std::string& command) {
        std::string out;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr) << command;
        if (!pipe) return out;
        char buffer[65536];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return out;
    }

    std::string program_;
    fs::path work_;
};

// Every href and src of a page: each must be a file of the site, for
// nothing is fetched from anywhere else.
void expect_links_resolve(const std::string& dom, const fs::path& page) {
    int links = 0;
    for (const std::string_view key : {" href=\"", " src=\""}) {
        for (std::size_t at = dom.find(key); at != std::string::npos; at = dom.find(key, at + 1)) {
            const std::size_t start = at + key.size();
            const std::string target = dom.substr(start, dom.find('"', start) - start);
            ++links;
            // A link within the page leads to an element of it.
            if (target.starts_with("#")) {
                EXPECT_NE(dom.find(" id=\"" + target.substr(1) + "\""), std::string::npos) << page << ": " << target;
                continue;
            }
            EXPECT_EQ(target.find(':'), std::string::npos) << page << " links away: " << target;
            EXPECT_TRUE(fs::is_regular_file(page.parent_path() / target))
                << page << " links to a missing " << target;
        }
    }
    EXPECT_GT(links, 0) << page;
}

// Three numbers a script of ours, in a frame 400 pixels wide as on a
// phone, measures of a page's first element of a selector (its argument
// `element` in the script).
struct OnAPhone {
    long first = 0, second = 0, third = 0;
};

// What a script of ours, in a frame 400 pixels wide as on a phone, makes of
// a page's first element of a selector (`element` in the script): the text
// of `measures`.
std::string measured_text(const Browser& browser, const fs::path& work, const fs::path& page,
                          const std::string& selector, const std::string& measures) {
    const fs::path frame = work / "phone.html";
    std::ofstream(frame) << "<!DOCTYPE html><html><body style=\"margin:0\"><iframe style=\"width:400px;"
                            "height:2000px;border:0\" src=\""
                         << "file://" << page.string() << "\" onload=\"const element = this.contentDocument.querySelector('"
                         << selector << "'); console.log('measured ' + " << measures << ")\"></iframe></body></html>\n";
    for (const std::string& line : browser.open(frame, "--allow-file-access-from-files").console)
        if (const std::size_t at = line.find("\"measured "); at != std::string::npos) {
            const std::size_t from = at + 10;
            return line.substr(from, line.rfind("\", source") - from);
        }
    return "";
}

OnAPhone on_a_phone(const Browser& browser, const fs::path& work, const fs::path& page, const std::string& selector,
                    const std::string& measures) {
    OnAPhone measured;
    std::sscanf(measured_text(browser, work, page, selector, measures).c_str(), "%ld %ld %ld", &measured.first,
                &measured.second, &measured.third);
    return measured;
}

// The figures of an entrant page's steps of its score as the browser shows
// them, each row's last cell; they must add up to `checked`.
void expect_score_adds_up(const Browser& browser, const fs::path& work, const fs::path& page, long checked) {
    const std::string shown = measured_text(
        browser, work, page, "table.steps",
        "[...element.querySelectorAll('tbody tr')].map(row => row.lastElementChild.innerText).join('|')");
    std::vector<std::string> figures;
    std::istringstream split(shown);
    for (std::string figure; std::getline(split, figure, '|');) figures.push_back(figure);
    EXPECT_EQ(test::score_problem(figures, checked), "") << page << ": " << shown;
}

// Whether a note of check's rows names another station's record,
// "CALL line 10: ...", not only a line of its own log ("repeats line 10",
// with no colon).
bool names_a_record(const std::string& note) {
    for (std::size_t at = note.find(" line "); at != std::string::npos; at = note.find(" line ", at + 1)) {
        std::size_t end = at + 6;
        while (end < note.size() && std::isdigit(static_cast<unsigned char>(note[end]))) ++end;
        if (end > at + 6 && note.compare(end, 2, ": ") == 0) return true;
    }
    return false;
}

// How many links a page's UBN list gives to the records that decided its
// verdicts, each to another station's page.
long record_links(const std::string& dom) {
    long links = 0;
    for (std::size_t at = dom.find("data-label=\"Reason\">"); at != std::string::npos;
         at = dom.find("data-label=\"Reason\">", at + 1)) {
        const std::string cell = dom.substr(at, dom.find("</td>", at) - at);
        if (cell.find("<a href=\"../144/") != std::string::npos) ++links;
    }
    return links;
}

using Row = std::map<std::string, std::string>;

// The time of check's rows, "260502 1410", as the pages give it: "2026-05-02 14:10".
std::string readable(const std::string& when) {
    if (when.size() != 11 || when[6] != ' ') return when;
    return "20" + when.substr(0, 2) + "-" + when.substr(2, 2) + "-" + when.substr(4, 2) + " " + when.substr(7, 2) + ":" +
           when.substr(9, 2);
}

std::vector<Row> tsv_rows(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (line.back() == '\t') fields.emplace_back();
        if (names.empty()) {
            names = fields;
            continue;
        }
        Row row;
        for (std::size_t n = 0; n < names.size() && n < fields.size(); ++n) row[names[n]] = fields[n];
        rows.push_back(row);
    }
    return rows;
}

TEST(CheckReportInBrowser, TheSiteOfAGeneratedContest) {
    const std::string program = chromium();
    if (program.empty()) GTEST_SKIP() << "no chromium: tools/ensure-deps.sh test installs it";
    const fs::path work = fs::path(QRB_TEST_OUTPUT) / "browser";
    fs::remove_all(work);
    fs::create_directories(work / "logs");
    const std::vector<test::contest_gen::Station> stations = test::contest_gen::Generator(11).contest(40, 30, 20);
    for (std::size_t n = 0; n < stations.size(); ++n)
        std::ofstream(work / "logs" / ("log" + std::to_string(n) + ".edi"), std::ios::binary)
            << test::contest_gen::edi(stations[n]);
    // And one log of markup and paths, as a hostile sender would write it.
    const std::string evil = "../../<b>EVIL</b>";
    std::ofstream(work / "logs" / "hostile.edi", std::ios::binary)
        << "[REG1TEST;1]\nTName=<script>console.error('ran')</script>\nPCall=" << evil
        << "\nPWWLo=IO91WM\nPBand=144 MHz\nPSect=<img src=x onerror=console.error(1)>\n[QSORecords;1]\n"
           "260502;1410;<i>G4X</i>;1;59;001;59;\"><script>console.error(2)</script>;;IO91WM;57;;N;N;\n[END;]\n";
    const fs::path site = work / "site";
    const std::string logs = (work / "logs").string();
    const test::CommandRun report = test::run_command(check_command, {"--report", site.string(), logs});
    ASSERT_LE(report.status, 1) << report.err;
    EXPECT_EQ(report.out, "");
    const std::vector<Row> summary = tsv_rows(test::run_command(check_command, {"--summary", logs}).out);
    const std::vector<Row> qsos = tsv_rows(test::run_command(check_command, {logs}).out);
    ASSERT_EQ(summary.size(), stations.size() + 1);

    const Browser browser(program, work);
    const Browsed index = browser.open(site / "index.html");
    EXPECT_TRUE(index.console.empty()) << index.console.front();
    ASSERT_TRUE(fs::is_regular_file(QRB_AXE_CORE)) << "no axe-core: tools/ensure-deps.sh test installs it";
    for (const std::string& violation : browser.accessibility_violations(site / "index.html"))
        ADD_FAILURE() << "index.html: " << violation;
    expect_links_resolve(index.dom, site / "index.html");
    browser.screenshot(site / "index.html", work / "index.png");
    EXPECT_GT(fs::file_size(work / "index.png"), 1000U);
    // On a phone a results table scrolls sideways, and its calls stay in
    // view: scrolled to its end, a call's cell still starts at the left edge.
    const OnAPhone scrolled =
        on_a_phone(browser, work, site / "index.html", "div.wide",
                   "(element.scrollLeft = element.scrollWidth, element.scrollLeft) + ' ' + "
                   "Math.round(element.querySelector('tbody td:nth-child(2)').getBoundingClientRect().left - "
                   "element.getBoundingClientRect().left) + ' ' + element.clientWidth");
    EXPECT_GT(scrolled.first, 0) << "the results table fits a phone: nothing scrolled";
    EXPECT_LE(std::labs(scrolled.second), 1) << "a call scrolled out of view";
    EXPECT_GT(scrolled.third, 300);
    // On paper the winner's row keeps every column: its rank, QSOs
    // claimed and checked, checked score, km, and the count of each status.
    const std::string winner_row = "1 " + summary.front().at("log") + " ";
    for (const char* paper : {"A4", "letter"}) {
        std::istringstream lines(browser.printed(site / "index.html", paper));
        std::string row;
        for (std::string line; row.empty() && std::getline(lines, line);)
            if (line.find_first_not_of(' ') == line.find(winner_row)) row = line;
        ASSERT_FALSE(row.empty()) << paper << ": no row of " << winner_row;
        std::istringstream words(row);
        std::size_t numbers = 0;
        for (std::string word; words >> word;)
            numbers += word.find_first_not_of("0123456789") == std::string::npos ? 1 : 0;
        EXPECT_EQ(numbers, 5 + report::status_looks().size()) << paper << ": " << row;
    }
    // Every log, linked, in a row that holds the checked score --summary gives.
    for (const Row& row : summary) {
        const std::string link = ">" + report::escaped(row.at("log")) + "</a>";
        const std::size_t at = index.dom.find(link);
        ASSERT_NE(at, std::string::npos) << row.at("log");
        const std::string rest = index.dom.substr(at, index.dom.find("</tr>", at) - at);
        EXPECT_NE(rest.find("<td class=\"n\">" + row.at("checked") + "</td>"), std::string::npos)
            << row.at("log") << " checked " << row.at("checked") << " in " << rest;
    }

    // A sample of entrants: the winner, the last, and the one with most QSOs lost.
    std::set<std::string> lost_statuses;
    for (const report::StatusLook& look : report::status_looks())
        if (look.lost) lost_statuses.insert(look.name);
    std::map<std::string, std::vector<const Row*>> lost;
    for (const Row& row : qsos)
        if (lost_statuses.contains(row.at("status"))) lost[row.at("log")].push_back(&row);
    std::string most = summary.front().at("log");
    for (const auto& [call, rows] : lost)
        if (rows.size() > lost[most].size()) most = call;
    ASSERT_FALSE(lost[most].empty());
    for (const std::string& call : {summary.front().at("log"), summary.back().at("log"), most, evil}) {
        const std::string name = report::file_name_of_call(call);
        const fs::path page = site / "144" / (name + ".html");
        const Browsed browsed = browser.open(page);
        EXPECT_TRUE(browsed.console.empty()) << browsed.console.front();
        expect_links_resolve(browsed.dom, page);
        for (const std::string& violation : browser.accessibility_violations(page))
            ADD_FAILURE() << page.filename() << ": " << violation;
        EXPECT_NE(browsed.dom.find("<title>" + report::escaped(call) + ", 144 MHz"), std::string::npos) << call;
        // The score adds up from the figures on the page to --summary's.
        const auto scored = std::find_if(summary.begin(), summary.end(), [&](const Row& r) { return r.at("log") == call; });
        ASSERT_NE(scored, summary.end()) << call;
        expect_score_adds_up(browser, work, page, std::stol(scored->at("checked")));
        // Each lost QSO decided by another station's record links its page.
        long decided = 0;
        for (const Row* row : lost[call]) decided += names_a_record(row->at("note")) ? 1 : 0;
        EXPECT_GE(record_links(browsed.dom), decided) << call;
        for (const Row* row : lost[call]) {
            const std::string cells = "<td class=\"n\" data-label=\"Line\">" + row->at("line") +
                                      "</td><td data-label=\"Time (UTC)\">" + readable(row->at("time")) +
                                      "</td><td data-label=\"Call\">" + report::escaped(row->at("call")) + "</td>";
            EXPECT_NE(browsed.dom.find(cells), std::string::npos) << call << " lost " << cells;
        }
        // Markup from a log is text in the DOM: no element of it, and no
        // script of it ran (it would have written on the console).
        for (const char* element : {"<script", "<img src=\"x\"", "<b>", "<i>"})
            EXPECT_EQ(browsed.dom.find(element), std::string::npos) << call << ": " << element;
        browser.screenshot(page, work / (name + ".png"));
        EXPECT_GT(fs::file_size(work / (name + ".png")), 1000U);
        browser.screenshot(page, work / (name + "-phone.png"), "412,2400");
        // Unfolded, the UBN list shows only what cost points: a lost status,
        // or more than a point (the rounding of a km) below the claim; the
        // QSOs with a remark only are folded away.
        {
            std::string lost_names = "[";
            for (const std::string& status : lost_statuses) lost_names += "'" + status + "',";
            const OnAPhone shown = on_a_phone(
                browser, work, page, "main",
                "(() => { const lost = " + lost_names + "]; let seen = 0, wrong = 0, folded = 0;"
                " for (const row of element.querySelectorAll('table.cards tr')) {"
                " const status = row.querySelector('td[data-label=Status]'); if (!status) continue;"
                " if (!row.checkVisibility()) { ++folded; continue; } ++seen;"
                " const points = row.querySelector('td[data-label=Points]').textContent.match(/^(\\d+) -> (\\d+)$/);"
                " if (!lost.includes(status.textContent) && !(points && points[1] - points[2] > 1)) ++wrong; }"
                " return seen + ' ' + wrong + ' ' + folded; })()");
            EXPECT_GE(shown.first, static_cast<long>(lost[call].size())) << call;
            EXPECT_EQ(shown.second, 0) << call << ": a QSO that cost nothing shown unfolded";
            const std::size_t listed = browsed.dom.find("<h2>QSOs that cost points</h2>");
            EXPECT_NE(listed, std::string::npos) << call;
            if (browsed.dom.find("<details>", listed) != std::string::npos) {
                EXPECT_GT(shown.third, 0) << call;
            }
        }
        // On a phone the list needs no sideways scrolling: its rows stack.
        if (!lost[call].empty()) {
            const OnAPhone widths =
                on_a_phone(browser, work, page, "table.cards", "element.scrollWidth + ' ' + element.parentNode.clientWidth");
            EXPECT_GT(widths.second, 300) << call;
            EXPECT_LE(widths.first, widths.second) << call;
        }
        // The map as drawn: the groups of lost QSOs over all the others, each
        // group's colour and pattern a pair of its own.
        if (!lost[call].empty()) {
            std::string lost_flags = "[";
            for (const report::StatusLook& look : report::status_looks()) lost_flags += look.lost ? "1," : "0,";
            const OnAPhone drawn = on_a_phone(
                browser, work, site / "144" / (name + ".svg"), "svg",
                "(() => { const lost = " + lost_flags + "]; const groups = [...element.querySelectorAll('g.q')];"
                " let over = false, under = 0; const looks = new Set(); for (const g of groups) {"
                " const k = Number(g.getAttribute('class').split(' ')[1].slice(1)); if (lost[k]) over = true;"
                " else if (over) ++under; const style = element.ownerDocument.defaultView.getComputedStyle(g);"
                " looks.add(style.stroke + '/' + style.strokeDasharray); }"
                " return under + ' ' + (groups.length - looks.size) + ' ' + groups.length; })()");
            EXPECT_EQ(drawn.first, 0) << call << ": a group that scores drawn over a lost one";
            EXPECT_EQ(drawn.second, 0) << call << ": two statuses drawn alike";
            EXPECT_GE(drawn.third, 2) << call;
        }
        // The map is well-formed XML: the browser shows no parser error.
        const Browsed map = browser.open(site / "144" / (name + ".svg"));
        EXPECT_EQ(map.dom.find("parsererror"), std::string::npos) << call;
        EXPECT_NE(map.dom.find("<svg"), std::string::npos) << call;
        browser.screenshot(site / "144" / (name + ".svg"), work / (name + "-map.png"));
    }
    // The map score draws of an operator's own log is the same drawing.
    const fs::path own = work / "own-map.svg";
    const test::CommandRun drawn =
        test::run_command(score_command, {"--check", "--map", own.string(), (work / "logs" / "log0.edi").string()});
    ASSERT_LE(drawn.status, 1) << drawn.err;
    const Browsed map = browser.open(own);
    EXPECT_EQ(map.dom.find("parsererror"), std::string::npos);
    EXPECT_NE(map.dom.find("<svg"), std::string::npos);
    browser.screenshot(own, work / "own-map.png");
}

TEST(CheckReportInBrowser, TheSumsOfTheBandsAndAnEntrantsBands) {
    const std::string program = chromium();
    if (program.empty()) GTEST_SKIP() << "no chromium: tools/ensure-deps.sh test installs it";
    const fs::path work = fs::path(QRB_TEST_OUTPUT) / "browser-sums";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path site = work / "site";
    const std::string rules = std::string(QRB_TEST_DATA) + "/../../doc/rules/national-championship.toml";
    const test::CommandRun report = test::run_command(
        check_command, {"--rules", rules, "--report", site.string(), "-"}, test::national_contest());
    ASSERT_EQ(report.status, 0) << report.err;
    const std::vector<Row> summary =
        tsv_rows(test::run_command(check_command, {"--rules", rules, "--summary", "-"}, test::national_contest()).out);
    const Browser browser(program, work);
    const Browsed index = browser.open(site / "index.html");
    EXPECT_TRUE(index.console.empty()) << index.console.front();
    expect_links_resolve(index.dom, site / "index.html");
    browser.screenshot(site / "index.html", work / "index.png");
    // Each sum of --summary, in the sum's table, linked to the entrant's page.
    const std::size_t sums = index.dom.find("the sum of the bands");
    ASSERT_NE(sums, std::string::npos);
    int shown = 0;
    for (const Row& row : summary) {
        if (row.at("band").find('+') == std::string::npos && row.at("note").find("the sum of") != 0) continue;
        const std::string link = "<a href=\"entrant/" + report::file_name_of_call(row.at("log")) + ".html\">" +
                                 report::escaped(row.at("log")) + "</a>";
        const std::size_t at = index.dom.find(link, sums);
        ASSERT_NE(at, std::string::npos) << row.at("log");
        const std::string rest = index.dom.substr(at, index.dom.find("</tr>", at) - at);
        EXPECT_NE(rest.find("<td class=\"n\">" + row.at("checked") + "</td>"), std::string::npos) << rest;
        ++shown;
        // The entrant's page: a row for each band, linked to the band's page.
        const fs::path page = site / "entrant" / (report::file_name_of_call(row.at("log")) + ".html");
        const Browsed entrant = browser.open(page);
        EXPECT_TRUE(entrant.console.empty()) << entrant.console.front();
        expect_links_resolve(entrant.dom, page);
        std::istringstream bands(row.at("band"));
        for (std::string band; std::getline(bands, band, '+');)
            EXPECT_NE(entrant.dom.find("<a href=\"../" + band + "/" + report::file_name_of_call(row.at("log")) +
                                       ".html\">" + band + " MHz</a>"),
                      std::string::npos)
                << row.at("log") << " " << band;
        browser.screenshot(page, work / (report::file_name_of_call(row.at("log")) + ".png"), "1000,800");
    }
    EXPECT_EQ(shown, 3);
}

// Hand-made logs under a square bonus and a band multiplier, with uniques
// not counted and a QSO reinstated and one void by the manager: the
// figures on the page add up to the checked score, each deciding record
// links a page of the site, and the page stays clean under axe-core.
TEST(CheckReportInBrowser, TheScoreAddsUpOnAnEntrantsPage) {
    const std::string program = chromium();
    if (program.empty()) GTEST_SKIP() << "no chromium: tools/ensure-deps.sh test installs it";
    const fs::path work = fs::path(QRB_TEST_OUTPUT) / "browser-score";
    fs::remove_all(work);
    fs::create_directories(work);
    std::ofstream(work / "rules.toml") << "uniques = \"none\"\n[scoring]\nsquares = \"bonus\"\nbonus = 500\n"
                                          "[bands]\n144 = 2\n432 = 1\n";
    std::ofstream(work / "decisions.toml")
        << "[[decision]]\ncall = \"G4AAA\"\nband = 144\nline = 11\naction = \"reinstate\"\nreason = \"paper log\"\n"
           "[[decision]]\ncall = \"G4AAA\"\nband = 144\nline = 17\naction = \"void\"\nreason = \"outside the rules\"\n";
    const fs::path site = work / "site";
    const std::vector<std::string> words = {"--rules", (work / "rules.toml").string(), "--decisions",
                                            (work / "decisions.toml").string(), std::string(QRB_TEST_DATA) + "/check"};
    std::vector<std::string> report_words = {"--report", site.string()}, summary_words = {"--summary"};
    report_words.insert(report_words.end(), words.begin(), words.end());
    summary_words.insert(summary_words.end(), words.begin(), words.end());
    ASSERT_LE(test::run_command(check_command, report_words).status, 1);
    const Browser browser(program, work);
    int pages = 0;
    for (const Row& row : tsv_rows(test::run_command(check_command, summary_words).out)) {
        const fs::path page = site / row.at("band") / (report::file_name_of_call(row.at("log")) + ".html");
        if (!fs::is_regular_file(page)) continue;  // a sum of bands
        ++pages;
        expect_score_adds_up(browser, work, page, std::stol(row.at("checked")));
        if (row.at("log") != "G4AAA" || row.at("band") != "144") continue;
        const Browsed browsed = browser.open(page);
        EXPECT_TRUE(browsed.console.empty()) << browsed.console.front();
        expect_links_resolve(browsed.dom, page);
        // OZ1GGG (void), F6DDD and PA3EEE decided lost QSOs.
        EXPECT_GE(record_links(browsed.dom), 3) << browsed.dom;
        for (const char* step : {"Reinstated by the manager", "Void by the manager", "Square bonus: ",
                                 "Uniques, which this contest does not count", "Times the band"})
            EXPECT_NE(browsed.dom.find(step), std::string::npos) << step;
        for (const std::string& violation : browser.accessibility_violations(page))
            ADD_FAILURE() << page.filename() << ": " << violation;
        browser.screenshot(page, work / "G4AAA.png", "1200,2400");
        browser.screenshot(page, work / "G4AAA-phone.png", "412,2400");
    }
    EXPECT_GE(pages, 8);
}

// A hostile log's contest name and section of 1,500 characters, without a
// space to break at, neither push a page sideways on a phone nor make
// it fail the accessibility checker.
TEST(CheckReportInBrowser, LongStringsWrapOnAPhone) {
    const std::string program = chromium();
    if (program.empty()) GTEST_SKIP() << "no chromium: tools/ensure-deps.sh test installs it";
    ASSERT_TRUE(fs::is_regular_file(QRB_AXE_CORE)) << "no axe-core: tools/ensure-deps.sh test installs it";
    const fs::path work = fs::path(QRB_TEST_OUTPUT) / "browser-long";
    fs::remove_all(work);
    fs::create_directories(work / "logs");
    const std::string name(1500, 'N'), section = "<b>" + std::string(1500, 'S');
    const char* const calls[][3] = {{"G4AAA", "IO91WM", "PA3BBB"}, {"PA3BBB", "JO22AA", "G4AAA"}};
    for (const auto& c : calls)
        std::ofstream(work / "logs" / (std::string(c[0]) + ".edi"), std::ios::binary)
            << "[REG1TEST;1]\nTName=" << name << "\nPCall=" << c[0] << "\nPWWLo=" << c[1]
            << "\nPBand=144 MHz\nPSect=" << section << "\n[QSORecords;1]\n260502;1410;" << c[2]
            << ";1;59;001;59;001;;" << (c[1] == std::string("IO91WM") ? "JO22AA" : "IO91WM") << ";0;;N;N;\n[END;]\n";
    const fs::path site = work / "site";
    const test::CommandRun report = test::run_command(check_command, {"--report", site.string(), (work / "logs").string()});
    ASSERT_LE(report.status, 1) << report.err;
    const Browser browser(program, work);
    for (const fs::path& page : {site / "index.html", site / "144" / "G4AAA.html"}) {
        ASSERT_NE(read(page).find(name), std::string::npos) << page;
        const OnAPhone width =
            on_a_phone(browser, work, page, "html", "element.scrollWidth + ' ' + element.clientWidth + ' 0'");
        EXPECT_GT(width.second, 300) << page;
        EXPECT_LE(width.first, width.second) << page << ": the page scrolls sideways";
        for (const std::string& violation : browser.accessibility_violations(page))
            ADD_FAILURE() << page.filename() << ": " << violation;
        browser.screenshot(page, work / (page.stem().string() + "-phone.png"), "412,1600");
    }
}

// A second run over the site, after a decision and a new log: the changes
// page and an entrant's list of its changes as the browser shows them,
// the manager's reason (markup in it included) as text.
TEST(CheckReportInBrowser, TheChangesOfASecondRun) {
    const std::string program = chromium();
    if (program.empty()) GTEST_SKIP() << "no chromium: tools/ensure-deps.sh test installs it";
    const fs::path work = fs::path(QRB_TEST_OUTPUT) / "browser-changes";
    fs::remove_all(work);
    fs::create_directories(work / "logs");
    for (const auto& entry : fs::directory_iterator(std::string(QRB_TEST_DATA) + "/check"))
        fs::copy_file(entry.path(), work / "logs" / entry.path().filename());
    const fs::path site = work / "site";
    const std::string logs = (work / "logs").string();
    ASSERT_EQ(test::run_command(check_command, {"--report", site.string(), logs}).status, 0);
    std::ofstream(work / "logs" / "on4fff.edi") << "[REG1TEST;1]\nTDate=20260502;20260503\nPCall=ON4FFF\n"
                                                  "PWWLo=JO20AA\nPBand=144 MHz\n[QSORecords;1]\n"
                                                  "260502;1451;G4AAA;1;59;010;59;005;;IO91WM;;;N;N;\n[END;]\n";
    const fs::path decisions = work / "decisions.toml";
    std::ofstream(decisions) << "[[decision]]\ncall = \"G4AAA\"\nband = \"144\"\nline = 11\naction = \"reinstate\"\n"
                                "reason = \"<script>console.error('ran')</script> paper log\"\n";
    const test::CommandRun second =
        test::run_command(check_command, {"--report", site.string(), "--decisions", decisions.string(), logs});
    ASSERT_EQ(second.status, 0) << second.err;

    const Browser browser(program, work);
    const Browsed changes = browser.open(site / "changes.html");
    EXPECT_TRUE(changes.console.empty()) << changes.console.front();
    expect_links_resolve(changes.dom, site / "changes.html");
    EXPECT_NE(changes.dom.find("<td data-label=\"Score before\">2490</td><td data-label=\"Score after\">2923</td>"),
              std::string::npos);
    browser.screenshot(site / "changes.html", work / "changes.png");
    EXPECT_GT(fs::file_size(work / "changes.png"), 1000U);
    const fs::path page = site / "144" / "G4AAA.html";
    const Browsed entrant = browser.open(page);
    EXPECT_TRUE(entrant.console.empty()) << entrant.console.front();
    expect_links_resolve(entrant.dom, page);
    EXPECT_NE(entrant.dom.find("<td data-label=\"Was\">not-in-log, 0</td><td data-label=\"Now\">confirmed, "
                               "433</td><td data-label=\"Why\">a decision of the manager</td>"),
              std::string::npos);
    EXPECT_NE(entrant.dom.find("&lt;script&gt;console.error('ran')&lt;/script&gt; paper log"), std::string::npos);
    EXPECT_EQ(entrant.dom.find("<script"), std::string::npos);
    // On a phone the list of changes stacks its rows too.
    const OnAPhone widths =
        on_a_phone(browser, work, page, "table.cards", "element.scrollWidth + ' ' + element.parentNode.clientWidth");
    EXPECT_GT(widths.second, 300);
    EXPECT_LE(widths.first, widths.second);
    browser.screenshot(page, work / "G4AAA-phone.png", "412,2400");
}

}  // namespace

}  // namespace qrb::cli
