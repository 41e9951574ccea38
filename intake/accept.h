// SPDX-License-Identifier: GPL-3.0-or-later
// One log answered at once, against the contest's rules and without the
// other logs: every problem in one reply, as FILE:LINE: what, each with
// what to do about it, and a verdict. A log is refused only when it is no
// log of a known format, or has no station call, no station locator or a
// band the contest has not got; everything else is a warning, so that no
// log is lost to a reply.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "crosscheck/claims.h"
#include "crosscheck/rules.h"
#include "edi/edireader.h"
#include "edi/logfile.h"

namespace qrb::intake {

enum class Verdict { accepted, warnings, refused };

// "accepted", "accepted with warnings", "refused".
const char* verdict_name(Verdict verdict);
// The exit status of a verdict: 0, 1, 2.
int verdict_status(Verdict verdict);

struct Problem {
    long line = 0;
    std::string text;      // what is wrong, the field quoted as the log writes it, and what to do
    bool refuses = false;  // the log cannot be taken
};

// One log of the file (one band) as the reply tells it.
struct LogAnswer {
    std::string call, section;
    int band = 0;           // MHz, 0 when none is known
    long qsos = 0;          // records
    std::string claimed;    // CToSc as written
    std::string program;    // the logger that wrote it (SProg, PROGRAMID, CREATED-BY), "" when not said
    crosscheck::LogClaims computed;
};

struct Reply {
    std::string file;       // as named in the reply
    edi::LogFormat format = edi::LogFormat::none;
    std::vector<LogAnswer> logs;
    std::vector<Problem> problems;  // in line order
    Verdict verdict = Verdict::accepted;
    bool check_log = false;  // received after the rules' check-log deadline
};

// Judges the logs read from one file, received at the minute `received`
// (as edi_minute counts them; none: no deadline is looked at). not_read is
// why the file gave no log ("" when it gave some).
Reply judge(const crosscheck::ContestRules& rules, const std::string& file, edi::LogFormat format,
            const std::vector<edi::EdiLog>& logs, const std::string& not_read = "",
            std::optional<long> received = std::nullopt);

// The minute of a time in seconds since 1970, as edi_minute counts them.
long minute_of(long long seconds);

// The reply as plain text, for a mail: the verdict line, a line per log
// (its logger named where the file says it), then each problem as
// FILE:LINE: what.
std::string reply_text(const Reply& reply);
// The same as a JSON object, for a web page: the verdict, its status, the
// logs, each problem, and the plain text whole under "reply".
std::string reply_json(const Reply& reply);

// A text as a JSON string, quotes included: a line end as \n, any other
// byte outside printable ASCII as the \xHH every message writes.
std::string json_string(std::string_view value);

}  // namespace qrb::intake
