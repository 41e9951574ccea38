// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the pairs of "qrbtally qrb -", the first byte choosing the
// options. The command ends with a defined status, writes only printable
// lines and messages, and each of the first lines the stream writes is the
// line the command writes for that pair alone. The same lines put across
// the end of the reader's first block show that the common lines taken
// straight from the block and the line cut by its end come out the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/qrb.h"
#include "fuzz/fuzzcheck.h"
#include "tests/support/commandrun.h"

namespace {

using qrb::fuzz::check;
using qrb::fuzz::printable_lines;

// The words of the command from the option byte: a flag per bit, a band
// (or none, or one refused), "-" before or after them.
std::vector<std::string> words_of(std::uint8_t options) {
    static const char* const bands[] = {nullptr, "50", "70", "144", "432", "1296", "145", nullptr};
    std::vector<std::string> words;
    if (options & 1) words.emplace_back("--tsv");
    if (options & 2) words.emplace_back("--per-km");
    if (const char* band = bands[(options >> 2) & 7]) {
        if (options & 32) {
            words.push_back(std::string("--band=") + band);
        } else {
            words.emplace_back("--band");
            words.emplace_back(band);
        }
    }
    if (((options >> 2) & 7) == 7) words.emplace_back("--band");  // a missing value
    if (options & 64)
        words.insert(words.begin(), "-");
    else
        words.emplace_back("-");
    return words;
}

bool refused(std::uint8_t options) {
    const int band = (options >> 2) & 7;
    return band == 6 || band == 7;
}

// The first output lines, each against the command given that line's two
// locators (a few: a run of the command alone costs a block of output).
void check_lines_alone(const std::vector<std::string>& words, const std::string& out) {
    std::size_t checked = 0;
    for (std::size_t at = 0; at < out.size() && checked < 8; ++checked) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end + 1 - at);
        at = end + 1;
        std::vector<std::string> alone;
        for (const std::string& word : words)
            if (word != "-") alone.push_back(word);
        alone.push_back(line.substr(0, 6));
        alone.push_back(line.substr(line[6] == '\t' ? 7 : 10, 6));
        const qrb::test::CommandRun pair = qrb::test::run_command(qrb::cli::qrb_command, alone);
        check(pair.status == 0, "a pair the stream scored is refused alone");
        check(pair.out == line, "a line of the stream differs from the pair alone");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::uint8_t options = data[0];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> words = words_of(options);
    const qrb::test::CommandRun run = qrb::test::run_command(qrb::cli::qrb_command, words, input);
    check(run.status == 0 || run.status == 2, "a defined status");
    check(printable_lines(run.err, "\n"), "messages printable, whole lines");
    if (refused(options)) {
        check(run.status == 2 && run.out.empty(), "refused options write nothing");
        return 0;
    }
    check(printable_lines(run.out, "\t\n"), "output printable, whole lines");
    std::string_view body = input;
    if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.remove_prefix(3);
    check(run.status == 2 || !run.out.empty() || body.find_first_not_of(" \t\r\n") == std::string_view::npos,
          "a stream with words in it scored clean with nothing written");
    check_lines_alone(words, run.out);

    // After blank lines that put the end of the reader's first block at a
    // place in the lines chosen by the input: the same lines written (a
    // line end after them; a byte-order mark counts at the start only, a
    // NUL ends the stream). A quarter of a megabyte of blanks takes a while
    // under the sanitizers: only for one input in sixteen.
    if ((options & 128) == 0 || (data[size - 1] & 7) != 0 || input.empty() || input.find('\0') != std::string::npos ||
        input.rfind("\xEF\xBB\xBF", 0) == 0)
        return 0;
    const std::string lines = input + "\n";
    const std::size_t block = qrb::cli::longest_pair_line + 1;
    const std::size_t into = 1 + (static_cast<std::size_t>(data[size - 1]) * 257 + size) % lines.size();
    const std::size_t first = block / 2;
    const std::string blanks = std::string(first - 1, ' ') + "\n" + std::string(block - into - first - 1, ' ') + "\n";
    const qrb::test::CommandRun once = qrb::test::run_command(qrb::cli::qrb_command, words, lines);
    const qrb::test::CommandRun across = qrb::test::run_command(qrb::cli::qrb_command, words, blanks + lines);
    check(across.status == once.status, "another status for lines across the end of a block");
    check(across.out == once.out, "other output for lines across the end of a block");
    return 0;
}
