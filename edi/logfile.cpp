// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/logfile.h"

#include <string_view>

#include "edi/adifreader.h"
#include "edi/cabrilloreader.h"

namespace qrb::edi {

namespace {

// Lines looked at for the start of a log: room for a long mail header.
constexpr std::size_t lookahead = 200;

// Judges one line alone; the first test that fits wins, so a line that would pass two of them
// counts as the earlier format.
LogFormat format_of(std::string_view line) {
    if (is_edi_section(line) || is_qso_section(line)) return LogFormat::edi;
    if (is_cabrillo_start(line)) return LogFormat::cabrillo;
    if (looks_adif(line)) return LogFormat::adif;
    return LogFormat::none;
}

// The held lines, then the rest of the input, to a reader.
template <class Reader>
void read_with(Reader& reader, LineReader& in, FileLogs& result) {
    for (const HeldLine& h : result.held) {
        if (h.cut.empty())
            reader.feed(h.text, h.number);
        else
            reader.skip(h.number, h.cut);
    }
    result.held.clear();
    if (result.ending == LineReader::Got::line) {
        std::string_view line;
        while ((result.ending = in.next(line)) == LineReader::Got::line) {
            if (in.cut())
                reader.skip(in.number(), too_long_line(in));
            else
                reader.feed(line, in.number());
        }
    }
    // Runs after a read fault or a refusal as well as after the true end. The counts are taken
    // after it, so that anything it adds is in them.
    reader.finish();
    result.records = reader.records();
    result.logs = reader.logs();
}

}  // namespace

const char* format_name(LogFormat format) {
    switch (format) {
    case LogFormat::edi: return "EDI";
    case LogFormat::adif: return "ADIF";
    case LogFormat::cabrillo: return "Cabrillo";
    case LogFormat::none: break;
    }
    return "";
}

FileLogs read_file_logs(LineReader& in, const EdiReader::Sink& sink, const EdiReader::RecordSink& records,
                        EdiLimits limits, const StationDefaults& defaults) {
    FileLogs result;
    std::string_view line;
    // Hold the first lines until the format is known.
    while (result.held.size() < lookahead && result.format == LogFormat::none) {
        result.ending = in.next(line);
        if (result.ending != LineReader::Got::line) break;
        // The text is copied because the view from next() is valid only until the following call.
        // A line cut at the limit is held with its reason but does not decide the format.
        result.held.push_back({in.number(), std::string(line), in.cut() ? too_long_line(in) : ""});
        if (result.held.back().cut.empty()) result.format = format_of(line);
    }
    switch (result.format) {
    case LogFormat::edi: {
        EdiReader reader(sink, records, limits);
        read_with(reader, in, result);
        break;
    }
    case LogFormat::adif: {
        AdifReader reader(sink, records, limits, defaults);
        read_with(reader, in, result);
        break;
    }
    case LogFormat::cabrillo: {
        CabrilloReader reader(sink, records, limits, defaults);
        read_with(reader, in, result);
        break;
    }
    // Neither sink is called here; held keeps the lines looked at, and ending is still line when
    // the lookahead ran out before the input did.
    case LogFormat::none:
        break;
    }
    return result;
}

}  // namespace qrb::edi
