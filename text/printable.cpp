// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/printable.h"

#include "text/ascii.h"

namespace qrb::text {

namespace {

// Appends the text with every byte outside printable ASCII written as \xHH,
// save the bytes of `kept`; runs of bytes kept as they are go in whole.
void append_escaped(std::string& out, std::string_view text, std::string_view kept) {
    std::size_t run = 0;  // where the bytes kept but not yet appended start
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (is_printable(text[at]) || kept.find(text[at]) != std::string_view::npos) continue;
        out.append(text, run, at - run);
        out += "\\x";
        append_hex(out, static_cast<unsigned char>(text[at]));
        run = at + 1;
    }
    out.append(text, run);
}

std::string escaped(std::string_view text, std::string_view kept) {
    std::string shown;
    shown.reserve(text.size());
    append_escaped(shown, text, kept);
    return shown;
}

}  // namespace

void append_hex(std::string& out, unsigned char byte) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += hex[byte >> 4];
    out += hex[byte & 15];
}

void append_printable(std::string& out, std::string_view text) { append_escaped(out, text, {}); }

std::string printable(std::string_view text) { return escaped(text, {}); }

std::string printable_lines(std::string_view text) { return escaped(text, "\r\n\f"); }

void report_line(std::FILE* err, std::string_view file, long line, std::string_view what) {
    const std::string name = printable(file);
    const std::string text = printable(what);
    if (line > 0)
        std::fprintf(err, "%s:%ld: %s\n", name.c_str(), line, text.c_str());
    else
        std::fprintf(err, "%s: %s\n", name.c_str(), text.c_str());
}

}  // namespace qrb::text
