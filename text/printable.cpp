// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/printable.h"

namespace qrb::text {

std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 15];
        }
    }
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
