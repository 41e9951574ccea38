// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/escape.h"

#include "text/printable.h"

namespace qrb::report {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text::printable(text)) {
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
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            name += '_';
            name += hex_digits[byte >> 4];
            name += hex_digits[byte & 15];
        }
    }
    // An empty call still names a file.
    return name.empty() ? "_" : name;
}

}  // namespace qrb::report
