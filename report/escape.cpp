// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/escape.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::report {

namespace {

// The length of the well-formed UTF-8 character at the start of text
// (RFC 3629: no overlong form, no surrogate, nothing above U+10FFFF), and
// the character; 0 when the bytes are none.
std::size_t utf8_character(std::string_view text, char32_t& character) {
    const auto byte = [&](std::size_t n) { return static_cast<unsigned char>(text[n]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        character = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        character = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        character = first & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t n = 1; n < length; ++n) {
        if ((byte(n) & 0xC0) != 0x80) return 0;
        character = (character << 6) | (byte(n) & 0x3F);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return 0;
    return length;
}

// Characters written as their bytes: C1 controls, the marks and overrides
// of the reading direction, and the two that XML forbids.
bool hidden(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x061C || c == 0xFFFE || c == 0xFFFF;
}

// Printable ASCII that means nothing in HTML or XML: most of every page,
// copied as it is.
bool plain(char c) { return text::is_printable(c) && c != '<' && c != '>' && c != '&' && c != '"' && c != '\''; }

}  // namespace

std::string shown_text(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), text::is_printable)) return std::string(text);
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (text::is_printable(text[at])) {
            shown += text[at++];
            continue;
        }
        char32_t character = 0;
        const std::size_t length = byte >= 0x80 ? utf8_character(text.substr(at), character) : 0;
        if (length > 0 && !hidden(character)) {
            shown.append(text.substr(at, length));
            at += length;
            continue;
        }
        for (std::size_t n = 0; n < std::max<std::size_t>(length, 1); ++n) {
            shown += "\\x";
            text::append_hex(shown, static_cast<unsigned char>(text[at + n]));
        }
        at += std::max<std::size_t>(length, 1);
    }
    return shown;
}

void append_escaped(std::string& out, std::string_view text) {
    if (std::all_of(text.begin(), text.end(), plain)) {
        out.append(text);
        return;
    }
    for (const char c : shown_text(text)) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text);
    return out;
}

std::string file_name_of_call(std::string_view call) {
    std::string name;
    name.reserve(call.size());
    for (const char c : call) {
        if ((c >= 'A' && c <= 'Z') || text::is_digit(c)) {
            name += c;
        } else {
            name += '_';
            text::append_hex(name, static_cast<unsigned char>(c));
        }
    }
    // An empty call still names a file.
    return name.empty() ? "_" : name;
}

}  // namespace qrb::report
