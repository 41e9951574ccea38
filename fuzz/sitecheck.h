// SPDX-License-Identifier: GPL-3.0-or-later
// What holds of a results site whatever the logs held: the manifest lists
// exactly the files in the directory; every page and map is well-formed
// UTF-8 whose markup is only the site's own (a log's text never makes a
// tag, an attribute or an entity of its own); every link of a page leads
// to a file of the site or to an id of the page; a map's numbers are
// numbers; each row of results.csv has the header's fields, none of them a
// formula; under private reports no public page names a private one.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzzcheck.h"

namespace qrb::fuzz {

namespace site_check {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Well-formed UTF-8 (the Unicode standard's table of well-formed byte
// sequences, D92), no control but the line ends of `kept`.
inline bool utf8_text(std::string_view text, std::string_view kept) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(text[i])); };
    for (std::size_t at = 0; at < text.size();) {
        const unsigned first = byte(at);
        if (first < 0x80) {
            const bool control = first < 0x20 || first == 0x7F;
            if (control && kept.find(static_cast<char>(first)) == std::string_view::npos) return false;
            ++at;
            continue;
        }
        // The length the first byte gives, and the range of the second.
        std::size_t length = 4;
        unsigned low = 0x80, high = 0xBF;
        if (first >= 0xC2 && first <= 0xDF) {
            length = 2;
        } else if (first >= 0xE0 && first <= 0xEF) {
            length = 3;
            if (first == 0xE0) low = 0xA0;   // no overlong form
            if (first == 0xED) high = 0x9F;  // no surrogate
        } else if (first >= 0xF0 && first <= 0xF4) {
            if (first == 0xF0) low = 0x90;   // no overlong form
            if (first == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return false;
        for (std::size_t i = 2; i < length; ++i)
            if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return false;
        at += length;
    }
    return true;
}

// The tags and attributes the site's pages and maps are made of.
inline bool site_tag(std::string_view name) {
    static const std::set<std::string_view> names = {
        "a", "body", "caption", "circle", "desc", "details", "div", "figcaption", "figure", "footer", "g", "h1",
        "h2", "h3", "head", "html", "img", "li", "line", "main", "meta", "nav", "p", "path", "span", "strong", "style", "summary",
        "svg", "table", "tbody", "td", "text", "th", "thead", "title", "tr", "ul"};
    return names.contains(name);
}
inline bool site_attribute(std::string_view name) {
    static const std::set<std::string_view> names = {
        "alt", "aria-label", "charset", "class", "colspan", "content", "cx", "cy", "d", "data-label", "fill",
        "font-size", "href", "id", "lang", "name", "r", "role", "scope", "src", "stroke", "stroke-width", "style",
        "tabindex", "text-anchor", "viewBox", "x", "y", "x1", "y1", "x2", "y2", "xmlns"};
    return names.contains(name);
}
// The ids of the site's own: the main content, the index's parts, and its
// tables by band and number (b144, b144-2, all-1, check-3); none is a log's.
inline bool site_anchor(std::string_view id) {
    for (const std::string_view fixed : {"main", "overview", "contents", "check", "all", "disqualified"})
        if (id == fixed) return true;
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    for (const std::string_view prefix : {"check-", "all-"})
        if (id.starts_with(prefix)) return digits(id.substr(prefix.size()));
    if (!id.starts_with("b")) return false;
    const std::size_t dash = id.find('-');
    const std::string_view band = id.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1);
    if (!digits(band)) return false;
    return band.size() + 1 == id.size() || digits(id.substr(band.size() + 2));
}

// The attributes whose values the site picks from a few: none of them
// is ever a log's.
inline bool site_value(std::string_view attribute, std::string_view value) {
    if (attribute == "scope") return value == "col" || value == "row" || value == "colgroup" || value == "rowgroup";
    if (attribute == "tabindex") return value == "0";
    if (attribute == "role") return value == "img" || value == "region";
    if (attribute == "id") return site_anchor(value);
    return true;
}

// Text between tags: no '<' or '>' of its own, each '&' one of the
// entities the escaping writes.
inline bool plain_text(std::string_view text) {
    for (std::size_t at = 0; (at = text.find('&', at)) != std::string_view::npos; ++at) {
        bool known = false;
        for (const std::string_view entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"})
            known = known || text.substr(at, entity.size()) == entity;
        if (!known) return false;
    }
    return text.find_first_of("<>") == std::string_view::npos;
}

struct Markup {
    std::vector<std::string> links;    // every href and src
    std::vector<std::string> numbers;  // the values of a map's coordinates
    std::set<std::string> ids;         // what a fragment link of the page may name
};

inline bool coordinate(std::string_view name) {
    static const std::set<std::string_view> names = {"cx", "cy", "r", "x", "y", "x1", "y1", "x2", "y2"};
    return names.contains(name);
}

// Walks the page tag by tag: each tag one of the site's, its attributes
// the site's with double-quoted values, the text between them plain. Style
// is the site's own and is passed over whole.
inline Markup markup_of(std::string_view page) {
    Markup found;
    std::size_t at = 0;
    if (page.starts_with("<!DOCTYPE html>")) at = 15;
    while (at < page.size()) {
        const std::size_t open = page.find('<', at);
        check(plain_text(page.substr(at, open - at)), "text between tags that is not plain");
        if (open == std::string_view::npos) break;
        std::size_t end = page.find('>', open);
        check(end != std::string_view::npos, "a tag without its end");
        std::string_view tag = page.substr(open + 1, end - open - 1);
        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        if (tag.ends_with('/')) tag.remove_suffix(1);
        const std::size_t name_end = std::min(tag.find(' '), tag.size());
        const std::string_view name = tag.substr(0, name_end);
        check(site_tag(name), "a tag that is not the site's");
        check(!closing || name_end == tag.size(), "a closing tag with attributes");
        for (std::string_view rest = tag.substr(name_end); !rest.empty();) {
            check(rest.front() == ' ', "attributes not apart");
            rest.remove_prefix(1);
            const std::size_t equals = rest.find("=\"");
            check(equals != std::string_view::npos, "an attribute without a quoted value");
            const std::string_view attribute = rest.substr(0, equals);
            check(site_attribute(attribute), "an attribute that is not the site's");
            const std::size_t value_end = rest.find('"', equals + 2);
            check(value_end != std::string_view::npos, "an attribute value without its end");
            const std::string_view value = rest.substr(equals + 2, value_end - equals - 2);
            check(plain_text(value), "an attribute value that is not plain");
            check(site_value(attribute, value), "an attribute value that is not one the site writes");
            if (attribute == "id") check(found.ids.emplace(value).second, "an id twice in a page");
            if (attribute == "href" || attribute == "src") found.links.emplace_back(value);
            if (coordinate(attribute)) found.numbers.emplace_back(value);
            rest.remove_prefix(value_end + 1);
        }
        at = end + 1;
        if (name == "style" && !closing) {
            at = page.find("</style>", at);
            check(at != std::string_view::npos, "a style without its end");
        }
    }
    return found;
}

// A link of the site: a path to one of its files, from the folder of the
// page, or a fragment naming an id of the page itself.
inline bool leads_to_file(const std::string& from, const std::string& link, const std::set<std::string>& files,
                          const std::set<std::string>& ids) {
    if (link.starts_with('#')) return ids.contains(link.substr(1));
    std::filesystem::path target = std::filesystem::path(from).parent_path();
    // An element of another page: the page must be there.
    for (std::string rest = link.substr(0, link.find('#')); !rest.empty();) {
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        const std::string part = rest.substr(0, slash);
        rest.erase(0, std::min(slash + 1, rest.size()));
        if (part == "..") {
            if (target.empty()) return false;  // out of the site
            target = target.parent_path();
        } else {
            target /= part;
        }
    }
    return files.contains(target.generic_string());
}

// The fields of each record of an RFC 4180 text ("\r\n" between records).
inline std::vector<std::vector<std::string>> csv_records(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            if (c != '"') fields.back() += c;
            else if (at + 1 < text.size() && text[at + 1] == '"') fields.back() += '"', ++at;
            else quoted = false;
        } else if (c == '"') {
            check(fields.back().empty(), "a quote inside an unquoted field");
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\r') {
            check(at + 1 < text.size() && text[at + 1] == '\n', "a CR without its LF");
            records.push_back(std::move(fields));
            fields.assign(1, "");
            ++at;
        } else {
            check(c != '\n', "an LF without its CR");
            fields.back() += c;
        }
    }
    check(!quoted && fields.size() == 1 && fields[0].empty(), "the last record without its end");
    return records;
}

}  // namespace site_check

// Checks the site in dir as the header says.
inline void check_site(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::set<std::string> listed, found;
    {
        std::ifstream manifest(dir / ".qrbtally-site");
        for (std::string line; std::getline(manifest, line);) listed.insert(line);
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), dir).generic_string();
        check(!name.ends_with(".tmp"), "a temporary file left in the site");
        if (name != ".qrbtally-site" && name != ".qrbtally-private") found.insert(name);
    }
    check(found == listed, "the manifest and the site's files differ");
    // Under private reports: no public page names an entrant's private name.
    std::vector<std::string> private_names;
    {
        std::ifstream store(dir / ".qrbtally-private");
        for (std::string line; std::getline(store, line);)
            if (!line.empty() && line[0] != '#' && line.find('\t') != std::string::npos) {
                const std::size_t from = line.find('\t') + 1;
                private_names.push_back(line.substr(from, line.find('\t', from) - from));
            }
    }
    for (const std::string& name : found) {
        const std::string text = site_check::read_file(dir / name);
        // results.csv ends its lines in CR LF; the run's record is tab-separated.
        const bool record = name == "run.tsv" || name == ".qrbtally-run";
        check(site_check::utf8_text(text, name == "results.csv" ? "\r\n" : record ? "\t\n" : "\n"),
              "a file of the site that is not plain UTF-8 text");
        const bool public_page = name.find('/') == std::string::npos || name.ends_with("/index.html");
        if (public_page && !name.starts_with("."))
            for (const std::string& hidden : private_names)
                check(text.find(hidden) == std::string::npos, "a public page that names a private report");
        if (name.ends_with(".html") || name.ends_with(".svg")) {
            const site_check::Markup markup = site_check::markup_of(text);
            for (const std::string& link : markup.links)
                check(site_check::leads_to_file(name, link, found, markup.ids),
                      "a link that leads to no file of the site");
            for (const std::string& number : markup.numbers) {
                char* end = nullptr;
                const double value = std::strtod(number.c_str(), &end);
                check(!number.empty() && *end == '\0' && std::isfinite(value), "a map coordinate that is no number");
            }
        } else if (name == "results.csv") {
            const std::vector<std::vector<std::string>> records = site_check::csv_records(text);
            check(!records.empty(), "results.csv without its header");
            for (const std::vector<std::string>& fields : records) {
                check(fields.size() == records[0].size(), "a results row without the header's fields");
                for (const std::string& field : fields)
                    check(field.empty() || std::string_view("=+-@").find(field[0]) == std::string_view::npos,
                          "a results field a spreadsheet would run");
            }
        }
    }
}

}  // namespace qrb::fuzz
