// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/page.h"

#include "report/escape.h"

namespace qrb::report {

namespace {

// Builds a page's HTML by appending to a string the caller owns. start_page leaves the main
// element open, the caller adds its content, and end_page closes it and writes the footer;
// open_wide and close_wide pair up in the same way around a table. Text is escaped as it is
// appended, but class names and colours go in as they are. The class names in the style below are
// the ones the functions write, so the two must change together.
constexpr const char* style =
    "body{font-family:system-ui,sans-serif;color:#111;background:#fff;margin:0 auto;max-width:72rem;"
    "padding:0.5rem 0.8rem;line-height:1.35;overflow-wrap:break-word}"
    "h1{font-size:1.5rem;margin:0.4rem 0}h2{font-size:1.2rem;margin:1.2rem 0 0.4rem}"
    ".wide{overflow-x:auto}.wide:focus{outline:2px solid #1a4f8a}"
    // The skip link is seen once a keyboard reaches it.
    ".skip{position:absolute;left:-100rem}.skip:focus{position:static}"
    ".sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}"
    "caption{text-align:left;font-weight:600;padding:0.2rem 0}figure{margin:0.5rem 0}"
    "table{border-collapse:collapse;font-size:0.9rem;margin:0.3rem 0}"
    "th,td{border:1px solid #ccc;padding:0.15rem 0.4rem;text-align:left;vertical-align:top}"
    "th{background:#eee}td.n{text-align:right;font-variant-numeric:tabular-nums}"
    "td.other{background:#f6f6ff}""tr.sum th,tr.sum td{font-weight:600}table.steps td{white-space:nowrap}"
    // A results table scrolled sideways keeps its calls in view.
    "table.results td:nth-child(2),table.results th:nth-child(2){position:sticky;left:0;background:#fff;"
    "box-shadow:inset -1px 0 #ccc}table.results th:nth-child(2){background:#eee}"
    ".swatch{display:inline-block;width:0.8em;height:0.8em;margin-right:0.3em;vertical-align:middle}"
    "img.map{width:100%;max-width:52rem;height:auto;display:block}"
    "footer{margin-top:1.5rem;font-size:0.8rem;color:#555}"
    // The rows of a card table stacked, each cell named by its label, on
    // a screen too narrow for its columns.
    "@media screen and (max-width:40rem){table.cards,table.cards tbody,table.cards tr,table.cards td{display:block}"
    "table.cards thead{display:none}table.cards tr{border:1px solid #ccc;margin:0.5rem 0}"
    "table.cards td{border:none;text-align:left}table.cards td:empty{display:none}"
    "table.cards td::before{content:attr(data-label) \": \";font-weight:600}}"
    // On paper nothing scrolls: the tables' type is set small enough for
    // a results table's every column to fit a page of A4 or Letter upright.
    "@media print{body{max-width:none}a{color:inherit;text-decoration:none}.wide{overflow:visible}"
    "table{font-size:7.5pt}table.results{font-size:6.5pt}th,td{padding:0.05rem 0.2rem}"
    "h2{break-after:avoid}tr{break-inside:avoid}}";

}  // namespace

void start_page(std::string& out, std::string_view title) {
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    append_escaped(out, title);
    out += "</title>\n<style>";
    // Written unescaped, since a style element's content is read raw: the text must never hold a
    // closing style tag.
    out += style;
    // The link's target and the id of the main element must stay the same, or the skip link leads
    // nowhere.
    out += "</style>\n</head>\n<body>\n<a class=\"skip\" href=\"#main\">Skip to the results</a>\n<main id=\"main\">\n";
}

// Returns plain text, not HTML. A status other than "final", the empty one included, reads as
// provisional; with an empty logs_up_to the sentence ends after the version.
std::string footer_text(std::string_view logs_up_to, std::string_view status) {
    std::string text = "Results ";
    text.append(status == "final" ? "final" : "provisional").append(". Checked by qrbtally " QRB_VERSION);
    if (!logs_up_to.empty()) text.append(" from the logs as they were at ").append(logs_up_to).append(" UTC");
    return text + ".";
}

void end_page(std::string& out, std::string_view logs_up_to, std::string_view status) {
    out += "</main>\n<footer>";
    // Escaped here because footer_text does not do it; doing it in both would show the entities to
    // the reader.
    append_escaped(out, footer_text(logs_up_to, status));
    out += "</footer>\n</body>\n</html>\n";
}

void open_wide(std::string& out, std::string_view label) {
    // The tabindex lets the keyboard focus the region, which a plain div does not allow, so that
    // the arrow keys can scroll it.
    out += "<div class=\"wide\" tabindex=\"0\" role=\"region\" aria-label=\"";
    append_escaped(out, label);
    out += "\">";
}

void close_wide(std::string& out) { out += "</div>\n"; }

// Leaves the cell open: the caller appends its content, already escaped, and then the closing tag.
// css is not escaped, so it must be a class name of our own.
void open_cell(std::string& out, std::string_view css, std::string_view label) {
    out += "<td";
    if (!css.empty()) out.append(" class=\"").append(css).append("\"");
    // On a narrow screen a cards table prints the label and a colon before each cell that is not
    // empty, so a cell there without a label would show a bare colon.
    if (!label.empty()) {
        out += " data-label=\"";
        append_escaped(out, label);
        out += '"';
    }
    out += '>';
}

// Empty text leaves nothing between the tags, so the cell matches td:empty and a cards table hides
// it on a narrow screen.
void add_cell(std::string& out, std::string_view text, std::string_view label) {
    open_cell(out, "", label);
    append_escaped(out, text);
    out += "</td>";
}

void add_number_cell(std::string& out, long value, std::string_view label) {
    open_cell(out, "n", label);
    out += std::to_string(value);
    out += "</td>";
}

// colour goes unescaped into a style attribute, so it must never come from a log. The span holds
// no text, so the meaning has to be written beside it.
void add_swatch(std::string& out, std::string_view colour) {
    out += "<span class=\"swatch\" style=\"background:";
    out += colour;
    out += "\"></span>";
}

void add_heading_cell(std::string& out, std::string_view text) {
    out += "<th scope=\"col\">";
    append_escaped(out, text);
    out += "</th>";
}

void add_row_heading(std::string& out, std::string_view text) {
    out += "<th scope=\"row\">";
    append_escaped(out, text);
    out += "</th>";
}

void add_caption(std::string& out, std::string_view text, bool hidden) {
    // The sr class clips the caption to one pixel instead of using display:none, which would hide
    // it from a screen reader too.
    out += hidden ? "<caption class=\"sr\">" : "<caption>";
    append_escaped(out, text);
    out += "</caption>\n";
}

}  // namespace qrb::report
