// SPDX-License-Identifier: GPL-3.0-or-later
// Writing contest logs in the three formats managers receive: EDI
// (REG1TEST, one log per band and file), ADIF 3 (.adi) and Cabrillo 3.0 as
// VHF contests use it (every band of a station in one file). The logs are
// written as they are held, claims included: set them first (see
// crosscheck/claims.h) for a clean log with the figures of the contest's
// rule. What the readers would take for a field end or a line end (a
// semicolon in an EDI record, a blank in a Cabrillo word, control bytes
// anywhere) never reaches the output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "edi/edireader.h"

namespace qrb::edi {

// How a Cabrillo QSO line lays out the exchange after each call:
// report, serial and locator (as Region 1 contests exchange them), or the
// locator alone (as ARRL VHF contests log it).
enum class CabrilloExchange { report_serial_locator, locator };

// The EDI file of one log: [REG1TEST;1], its header fields in their order
// (PCall, PWWLo, PBand, PSect, TName, TDate, CQSOs, CQSOP, CToSc and CODXC
// always, empty when unknown), [QSORecords;N], the records, [END;]. Dates
// are written YYMMDD, lines end in CR LF.
std::string edi_text(const EdiLog& log);

// The ADIF file of one station's logs: a header, then a record per QSO,
// band after band, each naming its band, its station (STATION_CALLSIGN,
// MY_GRIDSQUARE) and carrying the claimed QSO points, the section and the
// dupe mark and the contest's dates as this program's own fields
// (APP_QRBTALLY_POINTS, _PSECT, _DUPE, _TDATE).
std::string adif_text(const std::vector<EdiLog>& logs);

// The Cabrillo file of one station's logs: START-OF-LOG: 3.0, the header
// (CALLSIGN, GRID-LOCATOR, CONTEST, CATEGORY-BAND, CLAIMED-SCORE as the
// logs' CToSc added up, the section and the contest's dates as
// X-QRBTALLY-SECTION and X-QRBTALLY-TDATE), a QSO: line per
// QSO with the band designator (144, 432, 1.2G, ...), END-OF-LOG:.
std::string cabrillo_text(const std::vector<EdiLog>& logs,
                          CabrilloExchange exchange = CabrilloExchange::report_serial_locator);

// The Cabrillo designator of a band in MHz ("144", "1.2G", "10G"), "" for
// none; and back, 0 for a designator or frequency that names no band.
std::string cabrillo_band(int band);
int cabrillo_band_mhz(std::string_view designator);

// The ADIF BAND of a band in MHz ("2m", "70cm", "23cm"), "" for none; and
// back, in any case.
std::string adif_band(int band);
int adif_band_mhz(std::string_view band);

// The EDI mode code of a QSO (1 SSB, 2 CW, 5 AM, 6 FM, 7 RTTY, 8 SSTV,
// 9 ATV) as ADIF and Cabrillo name it, and an ADIF or Cabrillo mode as its
// EDI code ("" for one EDI has no code for).
std::string adif_mode(std::string_view code);
std::string cabrillo_mode(std::string_view code);
std::string edi_mode_code(std::string_view mode);

// A QSO's date as YYYYMMDD, from YYMMDD (20YY) or YYYYMMDD; as written
// when it is neither.
std::string full_date(std::string_view date);

}  // namespace qrb::edi
