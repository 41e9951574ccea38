// SPDX-License-Identifier: GPL-3.0-or-later
// A small contest whose one log is wrong in one consistent way, for the
// tests of a log's profile and of the decisions that stand in its place.
#pragma once

#include <string>
#include <vector>

namespace qrb::test {

// Six stations that all work each other once, G4XXX writing its serials
// swapped in every record: one EDI text of six logs.
inline std::string swapped_round_robin() {
    const char* const calls[] = {"G4XXX", "G4AAA", "DL1BBB", "F6CCC", "PA3DDD", "OK1EEE"};
    const char* const locators[] = {"IO91WM", "JO01AA", "JO31AA", "JN18AA", "JO22AA", "JO70AA"};
    std::vector<std::vector<std::string>> records(6);
    int sent[6] = {};
    int minute = 0;
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            minute += 3;
            const std::string when = "260502;14" + std::string(minute < 10 ? "0" : "") + std::to_string(minute);
            const std::string from_a = std::to_string(++sent[a]), from_b = std::to_string(++sent[b]);
            const auto record = [&](int s, const std::string& mine, const std::string& theirs, int other) {
                const bool swapped = s == 0;
                records[s].push_back(when + ";" + calls[other] + ";1;59;" + (swapped ? theirs : mine) + ";59;" +
                                     (swapped ? mine : theirs) + ";;" + locators[other] + ";;;;;");
            };
            record(a, from_a, from_b, b);
            record(b, from_b, from_a, a);
        }
    std::string text;
    for (int s = 0; s < 6; ++s) {
        text += std::string("[REG1TEST;1]\nPCall=") + calls[s] + "\nPWWLo=" + locators[s] + "\nPBand=144 MHz\n" +
                "[QSORecords;" + std::to_string(records[s].size()) + "]\n";
        for (const std::string& r : records[s]) text += r + "\n";
        text += "[END;]\n";
    }
    return text;
}

}  // namespace qrb::test
