// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/privatenames.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <set>

#include "report/site.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::report {

namespace {

// Gives each station's pages a random name and keeps it from run to run in a text store. The calls
// go in order: of_text reads the store into names_, name_pages draws what is lacking and renames
// the standings, and text writes the store back. text needs the station keys that name_pages sets,
// and names_ carries the names between the three.
constexpr std::size_t name_bytes = 16;  // 128 bits
constexpr std::size_t name_length = 22;  // ceil(128 / 6)

bool url_safe(std::string_view name) {
    return name.size() == name_length &&
           std::ranges::all_of(name, [](char c) { return text::is_letter_or_digit(c) || c == '-' || c == '_'; });
}

}  // namespace

std::string drawn_private_name() {
    std::array<unsigned char, name_bytes> bytes{};
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
    // goes on until all 16 are there.
    while (got < bytes.size()) {
        // Blocks only until the pool is first seeded at boot.
        const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "";
        got += static_cast<std::size_t>(n);
    }
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string name;
    name.reserve(name_length);
    std::uint32_t held = 0;
    int bits = 0;
    for (const unsigned char b : bytes) {
        // Bits already used move up and fall off the top of held, which is harmless: at most 12
        // unused bits are waiting at a time, and the mask with 63 picks out six.
        held = (held << 8U) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            name += alphabet[(held >> static_cast<unsigned>(bits)) & 63U];
        }
    }
    // 128 bits make 21 characters and leave 2 bits; shifted left by 4 they give the 22nd, which is
    // therefore one of A, Q, g and w.
    if (bits > 0) name += alphabet[(held << static_cast<unsigned>(6 - bits)) & 63U];
    return name;
}

PrivateNames PrivateNames::of_text(std::string_view text) {
    PrivateNames names;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, tab);
        std::string_view name = line.substr(tab + 1);
        // Only the name is kept: the call and pages after it are written anew by text.
        name = name.substr(0, name.find('\t'));
        // The first line of a key wins, as emplace does not overwrite.
        if (own_name(key) && key.find('/') == std::string_view::npos && url_safe(name))
            names.names_.emplace(std::string(key), std::string(name));
    }
    return names;
}

// To be called once for a Standings: a second call would take the private names for keys and draw
// new ones.
bool PrivateNames::name_pages(Standings& standings) {
    std::set<std::string> taken;
    // Includes the names of stations without a log in this run, so that a new draw cannot repeat
    // one already given out.
    for (const auto& [key, name] : names_) taken.insert(name);
    // The draws go into a copy, so a failure halfway leaves names_ and the standings as they were.
    std::map<std::string, std::string, std::less<>> named = names_;
    for (const Station& station : standings.stations) {
        if (named.contains(station.name)) continue;
        std::string name = drawn_private_name();
        // Two equal draws of 128 bits do not happen, a store edited by hand
        // may hold one; and a name that starts with '-' reads as an option
        // where a manager passes the file to a command.
        while (!name.empty() && (taken.contains(name) || name.front() == '-')) name = drawn_private_name();
        if (name.empty()) return false;
        taken.insert(name);
        named.emplace(station.name, name);
    }
    names_ = std::move(named);
    for (Station& station : standings.stations) {
        // The key must be saved before the name is overwritten, as it is what finds the station in
        // the store.
        station.key = station.name;
        station.name = names_.at(station.key);
        for (const std::size_t e : station.entries) standings.entries[e].name = station.name;
    }
    standings.private_reports = true;
    return true;
}

std::string PrivateNames::text(const Standings& standings) const {
    std::string out =
        "# NOT FOR PUBLISHING: keep this file off the web server.\n"
        "# The private names of the entrants' reports, kept so that a re-run gives each\n"
        "# entrant the name already sent. Send each entrant the pages of its own line,\n"
        "# below the site's address; no page of the site links them.\n"
        "# key\tname\tcall\tpages\n";
    std::set<std::string> listed;
    for (const Station& station : standings.stations) {
        // The call as logged, made printable: a tab or a line break in it
        // must not make a line of the store.
        out += station.key + "\t" + station.name + "\t" + text::printable(station.call);
        if (station.paged) out.append("\t").append(page_path(station));
        for (const std::size_t e : station.entries) out.append("\t").append(page_path(standings.entries[e]));
        out += "\n";
        listed.insert(station.key);
    }
    // Stations absent from this run stay in the store, so that they get the same name when a later
    // run has their log again.
    for (const auto& [key, name] : names_)
        if (!listed.contains(key)) out += key + "\t" + name + "\t(no log in this run)\n";
    return out;
}

}  // namespace qrb::report
