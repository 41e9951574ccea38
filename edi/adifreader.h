// SPDX-License-Identifier: GPL-3.0-or-later
// Reading ADIF 3 logs (the .adi form): an optional header ended by <EOH>,
// then records of <NAME:LENGTH[:TYPE]>data fields, each ended by <EOR>.
// Strict where the format is (a field is exactly LENGTH bytes; names in any
// case), tolerant where loggers differ (a time of HHMMSS, an eight-character
// locator, the band as BAND or as FREQ in MHz). The QSOs of each band
// become that band's log in the common form (EdiLog, its header under the
// EDI keys), handed over when the input ends.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "edi/bandlogs.h"
#include "edi/edireader.h"

namespace qrb::edi {

// True for a line that shows an ADIF file: <EOH>, <EOR> or a CALL or
// QSO_DATE field.
bool looks_adif(std::string_view line);

class AdifReader {
public:
    AdifReader(EdiReader::Sink sink, EdiReader::RecordSink records, EdiLimits limits, const StationDefaults& defaults = {});

    void feed(std::string_view line, long number);
    void skip(long number, std::string why);
    void finish();
    int logs() const { return logs_; }
    long records() const { return logs_data_.records(); }

private:
    void tag(std::string_view tag, long number);
    void end_record(long number);
    void field_done();

    EdiReader::Sink sink_;
    EdiReader::RecordSink records_sink_;
    BandLogs logs_data_;
    bool in_header_ = false;   // the file began with text, so an <EOH> ends a header
    bool header_done_ = false;
    bool started_ = false;
    std::string name_;             // of the field whose data is being read
    std::size_t wanted_ = 0;       // its bytes still to come
    std::string data_;
    long record_line_ = 0;         // where the record being read starts
    std::map<std::string, std::string> fields_;  // of the record being read, names in upper case
    std::string program_id_, program_version_;  // the header's PROGRAMID and PROGRAMVERSION
    long program_line_ = 0;
    int logs_ = 0;
};

}  // namespace qrb::edi
