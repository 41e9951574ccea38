// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-checking the logs of a whole contest against each other: every QSO
// of every log gets one status, by whether the other station's log holds
// the same contact. Pure: logs in, statuses out; no files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosscheck/rules.h"
#include "edi/editime.h"
#include "scoring/scorerule.h"

namespace qrb::crosscheck {

struct CheckQso {
    long line = 0;
    std::optional<long> minute;  // minutes since 2000-01-01 00:00 UTC; none without a good date and time
    std::string call;            // as logged
    std::string locator;         // as logged, "" when none
    std::string sent_rst, sent_serial, received_rst, received_serial;
    bool error = false;          // the logger marked the record bad (call "ERROR")
    std::string when;            // date and time as logged, for the reader of the rows
    std::string claimed;         // the QSO points the log claims, as written
};

struct StationLog {
    std::string call;     // PCall
    std::string locator;  // PWWLo
    int band = 0;         // MHz
    std::vector<CheckQso> qsos;
};

enum class QsoStatus { confirmed, not_in_log, busted_call, wrong_locator, unique, dupe, error };

// "confirmed", "not-in-log", "busted-call", "wrong-locator", "unique",
// "dupe", "error".
const char* status_name(QsoStatus status);
inline constexpr int status_count = 7;

struct Verdict {
    QsoStatus status = QsoStatus::unique;
    long points = 0;
    std::optional<long> km;  // measured from this log's locator, when it could be
    std::string note;        // the call it probably was, the locator given, ...
};

struct CrossCheckSettings {
    scoring::Rule rule = scoring::Rule::iaru;
    int window = 10;  // minutes either side within which two records are one QSO
    // The contest period, minutes as CheckQso::minute: a QSO before
    // period_start, or at period_end or later, is outside it. None: no
    // period is checked.
    std::optional<long> period_start, period_end;
    CallIdentity identity = CallIdentity::iaru;
    Penalty serial = Penalty::lose;  // a miscopied serial
    Penalty report = Penalty::note;  // a miscopied report
    int quorum = 3;  // logs recording a call alike at one locator make it a station that sent no log
};

// One verdict per QSO, in the shape of the logs. Two logs of one call on
// one band are outside the contract: the caller keeps one of them.
std::vector<std::vector<Verdict>> cross_check(const std::vector<StationLog>& logs, const CrossCheckSettings& settings);

// True when a station logged as `logged` may have been `sender`: the calls
// differ by one substitution, insertion or deletion, or by a /P, /M or /A
// suffix alone. Calls are compared in upper case; equal calls are not near.
bool near_call(std::string_view logged, std::string_view sender);

}  // namespace qrb::crosscheck
