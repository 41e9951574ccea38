// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/tomlfile.h"

#include <cerrno>
#include <cstring>

#include "crosscheck/tomldepth.h"
#include "edi/editime.h"
#include "edi/linereader.h"
#include "text/printable.h"

namespace qrb::crosscheck {

// Reads a manager's TOML file as bounded text and turns its positions and times into messages and
// minutes. The whole text is read first, then measured by nested_too_deep, and only then may the
// TOML library parse it. A failed read leaves only the reason in why, to which the caller adds the
// file's name, while nested_too_deep returns a finished message built by placed.
std::optional<std::string> manager_file_text(const std::string& path, std::FILE* standard_input,
                                             std::string_view kind, std::string& why) {
    std::FILE* in = path == "-" ? standard_input : edi::open_input(path, why);
    if (!in) return std::nullopt;
    std::optional<std::string> text(std::in_place);
    char piece[1 << 14];
    for (std::size_t got = 0; (got = std::fread(piece, 1, sizeof piece, in)) > 0;) {
        // Tested before the append, so text never grows past the limit; exactly 1,048,576 bytes
        // still pass.
        if (text->size() + got > largest_manager_file) {
            why = "is larger than any " + std::string(kind);
            text.reset();
            break;
        }
        text->append(piece, got);
    }
    // fread returns 0 at the end and on an error alike, and only ferror tells them apart. A text
    // already dropped as too large keeps that reason.
    if (text && std::ferror(in)) {
        why = std::string("cannot be read: ") + std::strerror(errno ? errno : EIO);
        text.reset();
    }
    // standard_input belongs to the caller and stays open.
    if (in != standard_input) std::fclose(in);
    return text;
}

std::optional<std::string> nested_too_deep(std::string_view text, const std::string& path, std::string_view kind) {
    const std::optional<TooDeep> deep = too_deep_toml(text);
    if (!deep) return std::nullopt;
    return placed(path, {static_cast<toml::source_index>(deep->line), static_cast<toml::source_index>(deep->column)},
                  deep->what + "; no " + std::string(kind) + " needs so many");
}

std::optional<long> utc_minute(const toml::date& date, const toml::time& time, int offset) {
    // Only two digits of the year go on to edi_minute, so without this test 1999 would pass as 99.
    if (date.year < 2000 || date.year > 2099) return std::nullopt;
    char day[16], clock[16];
    std::snprintf(day, sizeof day, "%02d%02d%02d", date.year % 100, date.month, date.day);
    std::snprintf(clock, sizeof clock, "%02d%02d", time.hour, time.minute);
    const std::optional<long> minute = edi::edi_minute(day, clock);
    if (!minute) return std::nullopt;
    // The offset counts east of UTC, so it is taken off: 12:00 at +120 is 10:00 UTC. Early on
    // 2000-01-01 the result can be negative.
    return *minute - offset;
}

std::string placed(const std::string& path, const toml::source_position& at, std::string_view what) {
    return text::printable(path) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
           text::printable(what);
}

}  // namespace qrb::crosscheck
