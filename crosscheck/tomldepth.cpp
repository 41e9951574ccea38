// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/tomldepth.h"

namespace qrb::crosscheck {

namespace {

enum class Inside { code, comment, basic, literal, long_basic, long_literal };

class DepthScan {
public:
    explicit DepthScan(std::string_view text) : text_(text) {}

    std::optional<TooDeep> run() {
        while (at_ < text_.size() && !found_) step();
        return found_;
    }

private:
    bool ahead(std::string_view what) const { return text_.substr(at_, what.size()) == what; }

    // Moves past n bytes, keeping the line and the column.
    void skip(std::size_t n) {
        for (; n > 0 && at_ < text_.size(); --n, ++at_) {
            const auto byte = static_cast<unsigned char>(text_[at_]);
            if (byte == '\n') {
                ++line_;
                column_ = 1;
            } else if ((byte & 0xC0) != 0x80) {
                ++column_;
            }
        }
    }

    // The depth at the byte about to be read: the arrays and inline tables
    // open, and the parts of the key or header so far.
    void measure(const char* what) {
        if (nesting_ + parts_ <= deepest_toml) return;
        found_ = TooDeep{line_, column_,
                         std::string(what) + " nested more than " + std::to_string(deepest_toml) +
                             " deep (dotted parts, arrays and inline tables)"};
    }

    void step() {
        switch (inside_) {
        case Inside::code: code(); return;
        case Inside::comment:
            if (text_[at_] == '\n') inside_ = Inside::code;
            else skip(1);
            return;
        case Inside::basic:
        case Inside::literal: short_string(); return;
        case Inside::long_basic:
        case Inside::long_literal: long_string(); return;
        }
    }

    void short_string() {
        const char c = text_[at_];
        // A line end inside a one-line string is the library's error to
        // report; the scan goes on as after the string.
        if (c == '\n') {
            inside_ = Inside::code;
            return;
        }
        if (c == '\\' && inside_ == Inside::basic && at_ + 1 < text_.size() && text_[at_ + 1] != '\n') skip(1);
        else if ((c == '"' && inside_ == Inside::basic) || (c == '\'' && inside_ == Inside::literal))
            inside_ = Inside::code;
        skip(1);
    }

    void long_string() {
        const bool basic = inside_ == Inside::long_basic;
        if (basic && text_[at_] == '\\') {
            skip(2);
            return;
        }
        if (ahead(basic ? "\"\"\"" : "'''")) {
            inside_ = Inside::code;
            skip(3);
            return;
        }
        skip(1);
    }

    void code() {
        const char c = text_[at_];
        const bool first_on_line = line_start_;
        if (c != ' ' && c != '\t' && c != '\r') line_start_ = false;
        switch (c) {
        case '\n':
            line_start_ = true;
            header_ = false;
            parts_ = 0;
            break;
        case '#': inside_ = Inside::comment; break;
        case '"':
            inside_ = ahead("\"\"\"") ? Inside::long_basic : Inside::basic;
            skip(inside_ == Inside::long_basic ? 3 : 1);
            return;
        case '\'':
            inside_ = ahead("'''") ? Inside::long_literal : Inside::literal;
            skip(inside_ == Inside::long_literal ? 3 : 1);
            return;
        case '[':
            if (first_on_line && nesting_ == 0) {
                // A table header, [name] or [[name]]: one level for the table.
                header_ = true;
                parts_ = 1;
                skip(ahead("[[") ? 2 : 1);
                measure("a table header");
                return;
            }
            ++nesting_;
            parts_ = 0;
            measure("an array");
            break;
        case '{':
            ++nesting_;
            parts_ = 0;
            measure("an inline table");
            break;
        case ']':
            if (header_) header_ = false;
            else if (nesting_ > 0) --nesting_;
            parts_ = 0;
            break;
        case '}':
            if (nesting_ > 0) --nesting_;
            parts_ = 0;
            break;
        case '=':
        case ',': parts_ = 0; break;
        case '.':
            // A dot of a number (1.5, a time's fraction) counts too: at
            // most one level more, far below the limit.
            ++parts_;
            measure(header_ ? "a table header" : "a dotted key");
            break;
        default: break;
        }
        skip(1);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
    Inside inside_ = Inside::code;
    bool line_start_ = true;  // only blanks so far on this line
    bool header_ = false;     // inside the brackets of a table header
    int nesting_ = 0;         // arrays and inline tables open
    int parts_ = 0;           // dots of the key or header so far, plus its table
    std::optional<TooDeep> found_;
};

}  // namespace

std::optional<TooDeep> too_deep_toml(std::string_view text) { return DepthScan(text).run(); }

}  // namespace qrb::crosscheck
