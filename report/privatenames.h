// SPDX-License-Identifier: GPL-3.0-or-later
// Private UBN reports: each entrant's pages under a name only the entrant
// is sent. The names are drawn once and kept in a file beside the site's
// manifest, so that a re-run gives every entrant the name already sent.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "report/standings.h"

namespace qrb::report {

// The names drawn so far and the manager's list of them, in the site's
// folder; a dot file, as the manifest, and readable by its owner alone:
// it is not for publishing (the manager sends each entrant its line).
inline constexpr const char* private_names_name = ".qrbtally-private";
// Some 200 bytes a station: 16 MB are 80,000 stations.
inline constexpr std::size_t largest_private_names = 16U << 20U;

// 128 bits from the kernel's CSPRNG (getrandom(2)), as 22 characters of
// URL-safe base64 (RFC 4648 section 5, unpadded); "" where getrandom fails.
std::string drawn_private_name();

// The stations' names by their page's own name (the call of the identity
// rule as a file name), read from and written to private_names_name.
class PrivateNames {
public:
    // The names a store's text gives; lines that are no "KEY<TAB>NAME..."
    // of our own form (comments, a hand-edited line) are passed over.
    static PrivateNames of_text(std::string_view text);

    // Every station of the standings gets its name, drawn where the store
    // has none for it, and its pages are named by it: the station's page
    // entrant/NAME.html and each band's BAND/NAME.html, .svg and .txt.
    // False (and nothing renamed) when a name could not be drawn.
    bool name_pages(Standings& standings);

    // The store: a warning, then a line per station of the standings (its
    // key, name, call and page paths), then those of earlier runs kept.
    std::string text(const Standings& standings) const;

private:
    std::map<std::string, std::string, std::less<>> names_;  // key -> private name
};

}  // namespace qrb::report
