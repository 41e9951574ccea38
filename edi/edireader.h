// SPDX-License-Identifier: GPL-3.0-or-later
// Reading contest logs in the EDI (REG1TEST) exchange format as contest
// managers receive them: tolerant of what real loggers and hand edits
// write, strict about saying what it met.
//
// Lines are fed one at a time (see LineReader); every log section found is
// handed over whole, with its header fields, its QSO records and the
// problems met on its lines, each with its line number. A file may hold
// several sections (a log per band): each is its own EdiLog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edi/linereader.h"

namespace qrb::edi {

struct EdiProblem {
    long line = 0;
    std::string text;
    bool skipped = false;  // the line was left out; otherwise it was read, and flagged
};

struct EdiField {
    long line = 0;
    std::string key;    // as written ("PWWLo", "pwwlo", ...)
    std::string value;  // blanks around it removed
};

struct EdiHeader {
    std::vector<EdiField> fields;

    // The field under key, compared without regard to case; the first one
    // when the key is repeated; nullptr when absent.
    const EdiField* find(std::string_view key) const;
    // Its value, or "" when absent.
    std::string value(std::string_view key) const;
};

// The part of a header value between semicolons, from 0: of CQSOs=140;4
// part 0 is "140" and part 1 "4"; "" when it has fewer parts.
std::string value_part(std::string_view value, int part);

// One QSO record: Date;Time;Call;Mode;Sent RST;Sent number;Received RST;
// Received number;Received exchange;Received WWL;QSO points;New exchange;
// New WWL;New DXCC;Duplicate. Texts are as written, blanks around them
// removed.
struct EdiQso {
    long line = 0;
    std::string date;  // YYMMDD or YYYYMMDD
    std::string time;  // HHMM, UTC
    std::string call;
    std::string mode;
    std::string sent_rst, sent_serial;
    std::string received_rst, received_serial;
    std::string exchange;
    std::string locator;             // "" when none was logged
    std::string claimed_text;        // the QSO-points field as written
    std::optional<long> claimed;     // it as a whole number, when it is one
    bool new_exchange = false;       // "N" in the new-exchange field
    bool new_locator = false;        // "N" in the new-WWL field
    bool new_dxcc = false;           // "N" in the new-DXCC field
    bool dupe = false;               // "D" in the duplicate field
    bool error = false;              // the call is "ERROR": the logger's mark of a bad record
    bool good_time = false;          // date and time are a real date and HHMM
};

struct EdiLog {
    long line = 0;                   // where the section starts
    EdiHeader header;
    long announced = -1;             // N of [QSORecords;N], -1 when not given
    std::vector<EdiQso> qsos;
    std::vector<EdiProblem> problems;  // in line order
    bool several_bands = false;       // the header names more than one band
    bool ended = false;               // an [END line closed it (a log without one may be cut short)
    long unsaid = 0;                 // problems beyond EdiLimits::problems: counted, not kept
};

// What one input may fill memory with, whatever it holds.
struct EdiLimits {
    long records = 50000;  // QSO records kept from one input; no log holds as many
    long problems = 500;   // problems kept per log
    // Records whose call is longer are said and left out; 0 for no limit.
    std::size_t call_chars = 0;
};

// Keeps the problem in the log, or only counts it once the log holds
// `limit` of them.
void add_problem(EdiLog& log, EdiProblem problem, long limit);

// True for a line that starts a log section: "[REG1TEST;1]", the common
// misspelling "[REGITEST;1]", in any case and with blanks around it.
bool is_edi_section(std::string_view line);
// True for "[QSORecords;N]" in any case.
bool is_qso_section(std::string_view line);

class EdiReader {
public:
    using Sink = std::function<void(EdiLog&&)>;
    using RecordSink = std::function<void(const EdiQso&)>;
    explicit EdiReader(Sink sink, EdiLimits limits = {});
    // Each record handed to `records` as it is read, in place of gathering
    // them in the log (whose qsos stay empty): a reader that keeps records
    // its own way never holds a log's worth in this form.
    EdiReader(Sink sink, RecordSink records, EdiLimits limits);

    // One line of the input, without its line end; numbers rise from 1.
    void feed(std::string_view raw, long number);
    // The input ended: hands over the last log. A file without any section
    // hands over nothing.
    void finish();
    // A line that cannot be read (too long, say): said, with why, and left out.
    void skip(long number, std::string why);

    // Logs handed over so far.
    int logs() const { return logs_; }
    // QSO records read, one more than EdiLimits::records once they passed it.
    long records() const { return records_; }

private:
    enum class Part { before, header, remarks, records, other, ended };

    void start_log(long number);
    void hand_over();
    void header_line(std::string_view line, long number);
    void record_line(std::string_view line, long number);
    void problem(long number, std::string text, bool skipped);
    void check_count();

    Sink sink_;
    RecordSink records_sink_;
    EdiLimits limits_;
    long records_ = 0;       // records kept from the whole input
    Part part_ = Part::before;
    bool open_ = false;      // log_ holds a section being read
    EdiLog log_;
    EdiHeader pending_;       // KEY=value lines seen before any section
    EdiLog loose_;            // problems on lines before any section
    long record_lines_ = 0;   // record lines of this section, read or skipped
    bool saw_records_ = false;
    bool counted_ = false;   // the announced count was checked
    long announced_line_ = 0;
    int logs_ = 0;
};

// Feeds every line of `in` to `reader`, a line cut at the limit as a
// skipped one, up to the end of the input or what stopped it; returns which
// (see why_stopped). The caller then calls reader.finish().
LineReader::Got feed_lines(LineReader& in, EdiReader& reader);

// The band a PBand= value names, in MHz (50, 70, 144, 432, 1296, 2320,
// 3400, 5760, 10368, 24048, 47088, 76032, 122250, 134000, 241000), from
// the forms loggers write: "144 MHz", "145", "1,3 GHz", "1.3GHz", "2m",
// "70cm", "3 cm", ... ; 0 for anything else.
int edi_band_mhz(std::string_view value);

}  // namespace qrb::edi
