// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/batchlog.h"

#include <string>
#include <string_view>

#include "text/ascii.h"

namespace qrb::edi {

namespace {

// The next word of rest, taken off its front; "" when none is left.
std::string_view next_word(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && text::is_space(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !text::is_space(rest[end])) ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

// One line of a list, numbered; cut says why it was cut at the limit, or "".
void list_line(long number, std::string_view text, std::string_view cut, EdiLog& log, const EdiLimits& limits) {
    // A cut text may end inside a word, so it is not parsed: half a locator could pass for a whole
    // one.
    if (!cut.empty()) {
        add_problem(log, {number, std::string(cut) + "; skipped", true}, limits.problems);
        return;
    }
    // Words are taken off a copy of the view, so text stays whole for the message below.
    std::string_view rest = text;
    const std::string_view call = next_word(rest);
    const std::string_view locator = next_word(rest);
    // Blank lines, comments and the end-of-file mark of DOS editors.
    if (call.empty() || call[0] == '#' || call == "\x1A") return;
    if (locator.empty() || !next_word(rest).empty()) {
        add_problem(log, {number, "expected CALLSIGN LOCATOR, got '" + std::string(text) + "'", true}, limits.problems);
        return;
    }
    if (static_cast<long>(log.qsos.size()) >= limits.records) {
        add_problem(log, {number, "more than " + std::to_string(limits.records) + " contacts; skipped", true},
                   limits.problems);
        return;
    }
    EdiQso& contact = log.qsos.emplace_back();
    contact.line = number;
    contact.call = call;
    contact.locator = locator;
}

}  // namespace

BatchInput read_batch_logs(LineReader& in, EdiLimits limits, const StationDefaults& defaults) {
    BatchInput input;
    // The empty record sink leaves the QSOs inside their logs, which is where the caller of this
    // function looks for them.
    FileLogs read = read_file_logs(in, [&](EdiLog&& log) { input.logs.push_back(std::move(log)); }, {}, limits, defaults);
    input.format = read.format;
    input.edi = read.format != LogFormat::none;
    input.ending = read.ending;
    if (input.edi) return input;
    const std::vector<HeldLine>& held = read.held;
    std::string_view line;
    EdiLog log;
    // The lines read while looking for a format are gone from the input, so they are replayed
    // first, under their own numbers and in their order.
    for (const HeldLine& h : held) list_line(h.number, h.text, h.cut, log, limits);
    // Got::line means that the search stopped with input still to come. Any other ending is final
    // already, and reading on would replace it; the loop leaves the ending that stopped it for the
    // caller.
    if (input.ending == LineReader::Got::line) {
        while ((input.ending = in.next(line)) == LineReader::Got::line)
            list_line(in.number(), line, in.cut() ? too_long_line(in) : "", log, limits);
    }
    // Added even when no contact was read, so a list gives exactly one log, with its problems.
    input.logs.push_back(std::move(log));
    return input;
}

}  // namespace qrb::edi
