// SPDX-License-Identifier: GPL-3.0-or-later
// The date and time of an EDI QSO record as one count of minutes, so that
// two records can be compared across midnight and month ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qrb::edi {

// Minutes since 2000-01-01 00:00 UTC of an EDI date (YYMMDD, 20YY, or
// YYYYMMDD) and time (HHMM), or nothing when they are not a real date and
// time. Before 2000 the count is negative.
std::optional<long> edi_minute(std::string_view date, std::string_view time);

// A minute as edi_minute counts them, written "YYYYMMDD HHMM".
std::string edi_when(long minute);
// The same as a reader writes it: "2026-05-02 14:00".
std::string utc_when(long minute);
// From one minute to another: "2026-05-02 00:00 to 2026-05-03 00:00 UTC".
std::string utc_period(long begin, long end);

}  // namespace qrb::edi
