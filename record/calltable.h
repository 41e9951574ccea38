// SPDX-License-Identifier: GPL-3.0-or-later
// The callsign table: the callsign of every contact, at 1 to max_contacts,
// with the entry 0 and the one past the last that the table has always had.
// Every change of an entry goes through set(), which also files the entry
// under its callsign in the order of the entries, so the earliest contact
// with a callsign is known without a scan of the table, and the filing can
// never disagree with the entries.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "record/limits.h"

namespace qrb::record {

class CallTable {
public:
    static constexpr int entries = max_contacts + 2;

    CallTable();

    // Entry n, 0 to entries - 1.
    const std::string& operator[](int n) const { return calls_[static_cast<std::size_t>(n)]; }
    void set(int n, std::string call);

    // The lowest n in 1 .. count - 1 whose entry is call, or 0.
    int16_t earliest(int count, std::string_view call) const;

private:
    // The entries holding one callsign, lowest and highest; each entry
    // links to the next and the previous entry of its callsign (0: none).
    struct Chain {
        int16_t first;
        int16_t last;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void file(int16_t n);
    void unfile(int16_t n);

    std::array<std::string, entries> calls_{};
    std::array<int16_t, entries> next_{};
    std::array<int16_t, entries> previous_{};
    std::unordered_map<std::string, Chain, TextHash, std::equal_to<>> chains_;
};

}  // namespace qrb::record
