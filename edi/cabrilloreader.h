// SPDX-License-Identifier: GPL-3.0-or-later
// Reading Cabrillo 3.0 logs as VHF contests use them: START-OF-LOG:, the
// header tags (CALLSIGN, GRID-LOCATOR, CATEGORY-*, CLAIMED-SCORE, CONTEST),
// QSO: lines with the frequency in kHz or a band designator (144, 432,
// 1.2G, ...), END-OF-LOG:. The exchange after each call is laid out as
// report, serial, locator (Region 1) or as a locator alone (ARRL VHF); each
// line's count of words tells which, a transmitter number at its end
// allowed. The QSOs of each band become that band's log (EdiLog).
#pragma once

#include <string>
#include <string_view>

#include "edi/bandlogs.h"
#include "edi/edireader.h"

namespace qrb::edi {

// True for the START-OF-LOG: line that opens a Cabrillo file.
bool is_cabrillo_start(std::string_view line);

class CabrilloReader {
public:
    CabrilloReader(EdiReader::Sink sink, EdiReader::RecordSink records, EdiLimits limits, const StationDefaults& defaults = {});

    void feed(std::string_view raw, long number);
    void skip(long number, std::string why);
    void finish();
    int logs() const { return logs_; }
    long records() const { return logs_data_.records(); }

private:
    void qso_line(std::string_view rest, long number);

    EdiReader::Sink sink_;
    EdiReader::RecordSink records_sink_;
    BandLogs logs_data_;
    EdiHeader header_;      // the file's tags, under the EDI keys
    std::string operator_category_, power_category_, claimed_;
    long claimed_line_ = 0;
    bool started_ = false;
    bool ended_ = false;
    int logs_ = 0;
};

}  // namespace qrb::edi
