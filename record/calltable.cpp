// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/calltable.h"

#include <utility>

namespace qrb::record {

namespace {

// Entry 0 is never asked for: only 1 and above are filed.
constexpr int16_t first_filed = 1;
constexpr int16_t last_filed = CallTable::entries - 1;

}  // namespace

CallTable::CallTable() {
    // Every entry starts empty: one chain through all of them.
    for (int16_t n = first_filed; n <= last_filed; ++n) {
        previous_[n] = static_cast<int16_t>(n == first_filed ? 0 : n - 1);
        next_[n] = static_cast<int16_t>(n == last_filed ? 0 : n + 1);
    }
    // With 1999 contacts the chain runs from 1 to 2000, filed under the empty callsign like any
    // other text.
    chains_.emplace(std::string(), Chain{first_filed, last_filed});
}

void CallTable::set(int n, std::string call) {
    const auto entry = static_cast<std::size_t>(n);
    if (n < first_filed) {
        calls_[entry] = std::move(call);
        return;
    }
    if (calls_[entry] == call) return;
    // The order matters: unfile() finds the chain by the old callsign still in calls_[n], and
    // file() reads the new one.
    unfile(static_cast<int16_t>(n));
    calls_[entry] = std::move(call);
    file(static_cast<int16_t>(n));
}

int16_t CallTable::earliest(int count, std::string_view call) const {
    const auto found = chains_.find(call);
    if (found == chains_.end()) return 0;
    const int16_t first = found->second.first;
    // The chain ascends, so when its first entry is not below count, no later one is.
    return first < count ? first : int16_t{0};
}

void CallTable::file(int16_t n) {
    const auto [found, added] = chains_.try_emplace(calls_[n], Chain{n, n});
    Chain& chain = found->second;
    if (added) {
        previous_[n] = 0;
        next_[n] = 0;
        return;
    }
    // Contacts are entered in order, so n nearly always comes last.
    int16_t before = chain.last;
    while (before != 0 && before > n) before = previous_[before];
    // Filing 5 into the chain 3, 7: before starts at 7 and steps back to 3, and after becomes 7. A
    // before of 0 puts n at the head.
    const int16_t after = before == 0 ? chain.first : next_[before];
    previous_[n] = before;
    next_[n] = after;
    (before == 0 ? chain.first : next_[before]) = n;
    (after == 0 ? chain.last : previous_[after]) = n;
}

void CallTable::unfile(int16_t n) {
    // The result is not tested: n must be filed, as the constructor and set() keep every entry
    // from 1 up.
    const auto found = chains_.find(calls_[n]);
    Chain& chain = found->second;
    const int16_t before = previous_[n];
    const int16_t after = next_[n];
    (before == 0 ? chain.first : next_[before]) = after;
    (after == 0 ? chain.last : previous_[after]) = before;
    // first is 0 only when n was the sole entry, so callsigns no longer in the table leave no
    // chain behind.
    if (chain.first == 0) chains_.erase(found);
}

}  // namespace qrb::record
