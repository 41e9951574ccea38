// SPDX-License-Identifier: GPL-3.0-or-later
// What the ADIF and Cabrillo readers share: the station's fields a format
// may not carry, and the gathering of one file's QSOs into a log per band
// in the common form (EdiLog, its header under the EDI keys).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "edi/edireader.h"

namespace qrb::edi {

// What a log format does not carry, from the command's options: the
// station's call, locator and section and the band, each "" or 0 when not
// given. A file's own fields win over them.
struct StationDefaults {
    std::string call;
    std::string locator;
    std::string section;
    int band = 0;  // MHz
};

// The logs gathered, one per band in the order their bands first came, the
// station's call, locator and section from each band's first record that
// gives them, else from the defaults; TDate from the QSOs' first and last
// dates. Shared by the ADIF and Cabrillo readers.
class BandLogs {
public:
    // A reader that gathers a whole file before it hands over keeps no
    // more records than a real log holds many times over, whatever the
    // limits allow a reader that hands records on as it goes.
    static constexpr long gathered_records = 200000;

    BandLogs(StationDefaults defaults, EdiLimits limits) : defaults_(std::move(defaults)), limits_(limits) {
        limits_.records = std::min(limits_.records, gathered_records);
    }

    // The log of a band, started at line when new.
    EdiLog& of_band(int band, long line);
    // A problem of the input, kept in the log of the band when known
    // (else the first log, else held for it).
    void problem(int band, long line, std::string text, bool skipped = false);
    // Room for one more record; false (said once) when the input holds
    // more than EdiLimits::records.
    bool room(long line);
    long records() const { return records_; }
    int default_band() const { return defaults_.band; }
    // Calls f(log, whether it is the only one) for each log gathered.
    template <class F>
    void each(F f) {
        for (auto& entry : logs_) f(entry.second, logs_.size() == 1);
    }
    // Fills the headers in: the station from the defaults where the file
    // gave none, with a problem naming the field (file_call, file_locator)
    // that is missing; the dates. A log without a section is no problem of
    // its reading: it enters no category, which the rules' commands say.
    void complete(const char* file_call, const char* file_locator);
    // Each log to sink, its records first to `records` when given.
    int hand_over(const EdiReader::Sink& sink, const EdiReader::RecordSink& records);

private:
    StationDefaults defaults_;
    EdiLimits limits_;
    std::vector<std::pair<int, EdiLog>> logs_;
    std::vector<EdiProblem> loose_;  // said before any log started
    long records_ = 0;
    bool said_full_ = false;
};

// A date of YYYYMMDD in this century as EDI logs write it, YYMMDD;
// anything else as it is.
std::string edi_date(std::string_view date);

// Sets a header field unless it is already there (or the value is empty).
void set_header(EdiHeader& header, const char* key, std::string_view value, long line);

}  // namespace qrb::edi
