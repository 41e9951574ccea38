// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/nearcalls.h"

#include <algorithm>

#include "crosscheck/crosscheck.h"
#include "edi/callidentity.h"

namespace qrb::crosscheck {

// Measures how far two calls lie apart and builds the hash table that finds logs by the variants
// of a call. near_call reduces both calls to stations and hands them to near_stations, which tries
// the edit count before comparing base calls. The VariantIndex constructor sorts its pairs and
// drops repeats before filling any slot, since each slot holds the positions in pairs_ of one run
// of equal keys.
int edits(std::string_view a, std::string_view b, int limit) {
    const std::size_t n = a.size(), m = b.size();
    if (n > longest_near_call || m > longest_near_call || (n > m ? n - m : m - n) > static_cast<std::size_t>(limit))
        return limit + 1;
    int d[longest_near_call + 1][longest_near_call + 1];
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // Two swapped neighbours cost one edit: AB against BA gives 1 here, where the step
            // above gives 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return std::min(d[n][m], limit + 1);
}

bool near_stations(std::string_view a, std::string_view b) {
    return a != b && (edits(a, b, most_edits) <= most_edits || edi::base_call(a) == edi::base_call(b));
}

std::uint64_t hashed(int band, std::string_view text) {
    constexpr std::uint64_t prime = 1099511628211ULL;
    std::uint64_t hash = 14695981039346656037ULL ^ static_cast<std::uint64_t>(band);
    hash *= prime;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= prime;
    }
    return hash;
}

VariantIndex::VariantIndex(std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs) : pairs_(std::move(pairs)) {
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
    // At least twice as many slots as pairs leaves free ones, so probing ends; a power of two lets
    // keys be masked. 9 pairs give 32 slots.
    std::size_t size = 16;
    while (size < 2 * pairs_.size()) size *= 2;
    slots_.assign(size, Slot{});
    for (std::size_t at = 0, end = 0; at < pairs_.size(); at = end) {
        end = at;
        while (end < pairs_.size() && pairs_[end].first == pairs_[at].first) ++end;
        Slot& slot = free_slot(pairs_[at].first);
        // end is past at, so the slot no longer counts as free.
        slot = {pairs_[at].first, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end)};
    }
}

VariantIndex::Slot& VariantIndex::free_slot(std::uint64_t key) {
    std::size_t i = key & (slots_.size() - 1);
    while (slots_[i].begin != slots_[i].end) i = (i + 1) & (slots_.size() - 1);
    return slots_[i];
}

bool near_call(std::string_view logged, std::string_view sender, edi::CallIdentity identity) {
    return near_stations(edi::station_of(logged, identity), edi::station_of(sender, identity));
}

}  // namespace qrb::crosscheck
