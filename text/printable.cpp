// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/printable.h"

namespace qrb::text {

void append_printable(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::size_t run = 0;  // where the printable bytes not yet appended start
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) continue;
        out.append(text, run, at - run);
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 15];
        run = at + 1;
    }
    out.append(text, run);
}

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    append_printable(shown, text);
    return shown;
}

void report_line(std::FILE* err, std::string_view file, long line, std::string_view what) {
    const std::string name = printable(file);
    const std::string text = printable(what);
    if (line > 0)
        std::fprintf(err, "%s:%ld: %s\n", name.c_str(), line, text.c_str());
    else
        std::fprintf(err, "%s: %s\n", name.c_str(), text.c_str());
}

}  // namespace qrb::text
