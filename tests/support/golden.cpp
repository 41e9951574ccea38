/*
 * Compares a text with a stored golden file and returns a description of the differences, empty
 * when the two match byte for byte. With QRB_UPDATE_GOLDEN set to 1 it writes the file instead and
 * reports a match.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A newline at the very end adds no empty last line.
std::vector<std::string> splitlines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string goldendiff(const std::string& name, const std::string& text) {
    const std::string path = std::string(QRB_TEST_DATA) + "/golden/" + name;
    if (const char* update = std::getenv("QRB_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "no golden file " + path + " (run with QRB_UPDATE_GOLDEN=1 to write it)";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == text) return "";
    const auto want = splitlines(expected.str());
    const auto got = splitlines(text);
    std::string diff = "differs from " + path + ":\n";
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "<none>";
        const std::string g = i < got.size() ? got[i] : "<none>";
        if (w != g) diff += "  want " + w + "\n  got  " + g + "\n";
    }
    return diff;
}
