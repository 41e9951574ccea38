// SPDX-License-Identifier: GPL-3.0-or-later
// The logs of a whole contest gathered for cross-checking: EDI files one
// by one, or every *.edi file of a directory, each log section its own log.
// What cannot be used is said as FILE:LINE: what, and the reading goes on
// with the other logs.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "crosscheck/crosscheck.h"
#include "edi/edireader.h"
#include "scoring/scorerule.h"

namespace qrb::crosscheck {

struct ContestLog {
    std::string file;
    long line = 0;               // where its section starts
    std::string claimed_score;   // CToSc= as written
    StationLog station;
    edi::EdiHeader header;       // every header field as read (TName, TDate, PSect, ...)
};

class ContestReader {
public:
    // records bounds what a contest may hold (a log counts one, and one
    // for each of its QSOs): memory stays bounded whatever the input.
    ContestReader(std::FILE* err, scoring::Rule rule, long records = 2'000'000);

    // A file, or the *.edi files of a directory in the order of their names;
    // "-" is `in`.
    void read_path(const std::string& path, std::FILE* in);
    // One input already open, named `name` in messages.
    void read_stream(const std::string& name, std::FILE* in);

    std::vector<ContestLog>& logs() { return logs_; }
    // Something was said: lines skipped or flagged, or logs left out.
    bool flagged() const { return flagged_; }

private:
    void say(const std::string& file, long line, const std::string& what);
    void take(const std::string& file, edi::EdiLog&& log);
    // Why the log cannot be checked, or "".
    std::string refusal(const edi::EdiLog& log, int band) const;

    std::FILE* err_;
    scoring::Rule rule_;
    long room_;
    bool full_ = false;
    bool flagged_ = false;
    std::vector<ContestLog> logs_;
    std::unordered_map<std::string, std::size_t> stations_;  // "band CALL" -> its log
};

}  // namespace qrb::crosscheck
