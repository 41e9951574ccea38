#include "edi/batchlog.h"

#include <string>
#include <string_view>

#include "text/ascii.h"
namespace {

// Lines looked at for the start of an EDI log before the input is taken
// for a list: room for a long mail header.
constexpr long lookahead = 200;

// The next word of rest, taken off its front; "" when none is left.
std::string_view nextword(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && is_space(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !is_space(rest[end])) ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

struct HeldLine {
    long number;
    std::string text;
    std::string cut;  // why the line was cut at the limit, or ""
};

// One line of a list, numbered; cut says why it was cut at the limit, or "".
void listline(long number, std::string_view text, std::string_view cut, EdiLog& log, const EdiLimits& limits) {
    if (!cut.empty()) {
        addproblem(log, {number, std::string(cut) + "; skipped", true}, limits.problems);
        return;
    }
    std::string_view rest = text;
    const std::string_view call = nextword(rest);
    const std::string_view locator = nextword(rest);
    // Blank lines, comments and the end-of-file mark of DOS editors.
    if (call.empty() || call[0] == '#' || call == "\x1A") return;
    if (locator.empty() || !nextword(rest).empty()) {
        addproblem(log, {number, "expected CALLSIGN LOCATOR, got '" + std::string(text) + "'", true}, limits.problems);
        return;
    }
    if (static_cast<long>(log.qsos.size()) >= limits.records) {
        addproblem(log, {number, "more than " + std::to_string(limits.records) + " contacts; skipped", true},
                   limits.problems);
        return;
    }
    EdiQso& contact = log.qsos.emplace_back();
    contact.line = number;
    contact.call = call;
    contact.locator = locator;
}

}  // namespace

BatchInput readbatchlogs(LineReader& in, EdiLimits limits) {
    BatchInput input;
    std::vector<HeldLine> held;
    std::string_view line;
    // Hold the first lines until the kind of log is known.
    while (held.size() < static_cast<std::size_t>(lookahead) && !input.edi) {
        input.ending = in.next(line);
        if (input.ending != LineReader::Got::line) break;
        held.push_back({in.number(), std::string(line), in.cut() ? toolongline(in) : ""});
        input.edi = held.back().cut.empty() && (isedisection(line) || isqsosection(line));
    }
    if (input.edi) {
        EdiReader reader([&](EdiLog&& log) { input.logs.push_back(std::move(log)); }, limits);
        for (const HeldLine& h : held) {
            if (h.cut.empty())
                reader.feed(h.text, h.number);
            else
                reader.skip(h.number, h.cut);
        }
        if (input.ending == LineReader::Got::line) input.ending = feedlines(in, reader);
        reader.finish();
        return input;
    }
    EdiLog log;
    for (const HeldLine& h : held) listline(h.number, h.text, h.cut, log, limits);
    if (input.ending == LineReader::Got::line) {
        while ((input.ending = in.next(line)) == LineReader::Got::line)
            listline(in.number(), line, in.cut() ? toolongline(in) : "", log, limits);
    }
    input.logs.push_back(std::move(log));
    return input;
}
