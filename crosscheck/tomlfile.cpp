// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/tomlfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "edi/editime.h"
#include "text/printable.h"

namespace qrb::crosscheck {

std::optional<std::string> small_file_text(const std::string& path, std::string& why) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat about {};
    std::optional<std::string> text;
    if (fstat(fileno(in), &about) != 0 || !S_ISREG(about.st_mode)) {
        why = "is not a regular file";
    } else if (about.st_size > largest_manager_file) {
        why = "is larger than any file of a contest's manager";
    } else {
        text.emplace(static_cast<std::size_t>(about.st_size), '\0');
        const std::size_t got = std::fread(text->data(), 1, text->size(), in);
        if (got != text->size() || std::ferror(in)) {
            why = std::string("cannot be read: ") + std::strerror(errno ? errno : EIO);
            text.reset();
        }
    }
    std::fclose(in);
    return text;
}

std::optional<long> utc_minute(const toml::date& date, const toml::time& time, int offset) {
    if (date.year < 2000 || date.year > 2099) return std::nullopt;
    char day[16], clock[16];
    std::snprintf(day, sizeof day, "%02d%02d%02d", date.year % 100, date.month, date.day);
    std::snprintf(clock, sizeof clock, "%02d%02d", time.hour, time.minute);
    const std::optional<long> minute = edi::edi_minute(day, clock);
    if (!minute) return std::nullopt;
    return *minute - offset;
}

std::string placed(const std::string& path, const toml::source_position& at, std::string_view what) {
    return text::printable(path) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
           text::printable(what);
}

}  // namespace qrb::crosscheck
