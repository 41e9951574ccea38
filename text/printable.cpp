// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/printable.h"

namespace qrb::text {

namespace {

// The text with every byte outside printable ASCII written as \xHH, save
// the bytes of `kept`.
std::string escaped(std::string_view text, std::string_view kept) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte < 0x7F) || kept.find(c) != std::string_view::npos) {
            shown += c;
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 15];
        }
    }
    return shown;
}

}  // namespace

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
