// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace qrb::test {

namespace {

// Text with or without a final newline gives the same lines: "a\nb" and "a\nb\n" both split into
// two.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string golden_diff(const std::string& name, const std::string& text) {
    const std::string path = std::string(QRB_TEST_DATA) + "/golden/" + name;
    // Only the exact value "1" rewrites the file. This path compares nothing and returns "", so a
    // test run this way passes on whatever text it produced.
    if (const char* update = std::getenv("QRB_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return "";
    }
    // Binary mode on both the write and the read keeps newlines untranslated, so the comparison
    // below is byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "no golden file " + path + " (run with QRB_UPDATE_GOLDEN=1 to write it)";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == text) return "";
    const auto want = split_lines(expected.str());
    const auto got = split_lines(text);
    std::string diff = "differs from " + path + ":\n";
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "<none>";
        const std::string g = i < got.size() ? got[i] : "<none>";
        if (w != g) diff += "  want " + w + "\n  got  " + g + "\n";
    }
    // Texts that differ only in the final newline give the heading alone, which is still not empty
    // and so still a mismatch.
    return diff;
}

}  // namespace qrb::test
