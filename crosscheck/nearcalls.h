// SPDX-License-Identifier: GPL-3.0-or-later
// The near-call index of the cross-check: how far apart two calls are, and
// the logs found by the variants of a call (symmetric deletion), so that
// the logs of the stations a busted call may have been are a few look-ups
// away instead of a walk over every log.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrb::crosscheck {

// Calls longer than this are never looked up as near ones: their variants
// grow with the square of the length, and no real call is that long.
inline constexpr std::size_t longest_near_call = 20;
inline constexpr int most_edits = 2;

// The optimal string alignment distance (substitutions, insertions,
// deletions, two neighbours swapped, each one edit), or limit + 1 when it
// is more than limit.
int edits(std::string_view a, std::string_view b, int limit);

// Two stations (as edi::station_of names them) one may be mistaken for the
// other: another station, few edits away or the same base call.
bool near_stations(std::string_view a, std::string_view b);

// The key of a text on a band in the index of near calls (FNV-1a).
std::uint64_t hashed(int band, std::string_view text);

// The call and every form of it with one or two characters taken out: two
// calls within two edits share one of these (symmetric deletion).
template <class Each>
void deletions(std::string_view call, Each&& each) {
    each(call);
    if (call.size() > longest_near_call) return;
    std::string one, two;
    for (std::size_t i = 0; i < call.size(); ++i) {
        one.assign(call.substr(0, i)).append(call.substr(i + 1));
        each(one);
        for (std::size_t j = i; j < one.size(); ++j) {
            two.assign(one, 0, j).append(one, j + 1);
            each(two);
        }
    }
}

// Logs by the 64-bit keys of their calls' variants: the pairs sorted by
// key, and a table of open addressing with linear probing from a key to
// its run of pairs, so a look-up costs one or two cache lines instead of a
// binary search over every variant of every log.
class VariantIndex {
public:
    // pairs: (key, log), in any order, repeats allowed.
    explicit VariantIndex(std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs);

    // Each log under the key.
    template <class Each>
    void each(std::uint64_t key, Each&& found) const {
        for (std::size_t i = key & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.begin == slot.end) return;  // an empty slot: the key is not there
            if (slot.key != key) continue;
            for (std::uint32_t p = slot.begin; p != slot.end; ++p) found(pairs_[p].second);
            return;
        }
    }

    // The slot a look-up of the key starts at, fetched ahead: the many
    // look-ups of one call's variants then wait on memory once, not in turn.
    void prefetch(std::uint64_t key) const { __builtin_prefetch(&slots_[key & (slots_.size() - 1)]); }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t begin = 0, end = 0;  // the run of pairs; empty for a free slot
    };

    Slot& free_slot(std::uint64_t key);

    std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs_;
    std::vector<Slot> slots_;
};

}  // namespace qrb::crosscheck
