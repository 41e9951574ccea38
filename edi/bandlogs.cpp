// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/bandlogs.h"

#include <algorithm>
#include <utility>

#include "edi/logwriters.h"
#include "text/ascii.h"

namespace qrb::edi {

// Gathers the QSOs of one input into a log per band and finishes those logs before they are handed
// on. A reader asks room() for a record, takes its log from of_band() and reports through
// problem(); complete() then fills the gaps in the headers and hand_over() gives the logs away.
// set_header() does not overwrite, so the order of calls decides which value counts: the file's
// own fields have to be in before complete() brings the defaults. Problems met before any log
// exists wait in loose_ for the first one.
std::string edi_date(std::string_view date) {
    if (date.size() == 8 && date.substr(0, 2) == "20" && text::all_digits(date)) return std::string(date.substr(2));
    return std::string(date);
}

void set_header(EdiHeader& header, const char* key, std::string_view value, long line) {
    if (value.empty() || header.find(key)) return;
    header.fields.push_back({line, key, std::string(value)});
}

EdiLog& BandLogs::of_band(int band, long line) {
    for (auto& [b, log] : logs_)
        if (b == band) return log;
    // A new entry may move the logs already in the vector, so a reference got from an earlier call
    // must not be used after this.
    EdiLog& log = logs_.emplace_back(band, EdiLog()).second;
    log.line = line;
    log.header.fields.push_back({line, "PBand", std::to_string(band) + " MHz"});
    if (logs_.size() == 1) {
        for (EdiProblem& p : loose_) add_problem(log, std::move(p), limits_.problems);
        loose_.clear();
    }
    return log;
}

void BandLogs::problem(int band, long line, std::string text, bool skipped) {
    EdiProblem p{line, std::move(text), skipped};
    for (auto& [b, log] : logs_)
        if (b == band) return add_problem(log, std::move(p), limits_.problems);
    if (!logs_.empty()) return add_problem(logs_.front().second, std::move(p), limits_.problems);
    if (static_cast<long>(loose_.size()) < limits_.problems) loose_.push_back(std::move(p));
}

bool BandLogs::room(long line) {
    if (records_ < limits_.records) {
        ++records_;
        return true;
    }
    if (!said_full_) {
        problem(0, line, "more than " + std::to_string(limits_.records) +
                             " QSO records in one input: this one and the rest are not read", true);
        said_full_ = true;
        // The first refused record is counted too, once: with a limit of 1000, records() ends at
        // 1001, which tells an input that overran from one that just filled it.
        ++records_;
    }
    return false;
}

void BandLogs::complete(const char* file_call, const char* file_locator) {
    for (auto& [band, log] : logs_) {
        EdiHeader& h = log.header;
        set_header(h, "PCall", defaults_.call, 0);
        set_header(h, "PWWLo", defaults_.locator, 0);
        set_header(h, "PSect", defaults_.section, 0);
        if (!h.find("PCall"))
            add_problem(log, {log.line, std::string("no ") + file_call + " and no --call: whose log this is cannot be told"},
                        limits_.problems);
        if (!h.find("PWWLo"))
            add_problem(log, {log.line, std::string("no ") + file_locator + " and no --locator: the station's locator is not known"},
                        limits_.problems);
        std::string first, last;
        for (const EdiQso& q : log.qsos) {
            // A QSO without a good time must not stretch the range. A log of a single day gets the
            // same date twice, as first and last.
            if (!q.good_time) continue;
            const std::string date = full_date(q.date);
            if (first.empty() || date < first) first = date;
            if (last.empty() || date > last) last = date;
        }
        if (!first.empty()) set_header(h, "TDate", first + ";" + last, 0);
        std::stable_sort(log.problems.begin(), log.problems.end(),
                         [](const EdiProblem& a, const EdiProblem& b) { return a.line < b.line; });
    }
}

int BandLogs::hand_over(const EdiReader::Sink& sink, const EdiReader::RecordSink& records) {
    int count = 0;
    if (logs_.empty() && !loose_.empty()) {
        // Nothing could be read, but what was said of the lines is handed
        // over with a log that has no header.
        EdiLog log;
        log.line = loose_.front().line;
        log.problems = std::move(loose_);
        loose_.clear();
        sink(std::move(log));
        return 1;
    }
    for (auto& [band, log] : logs_) {
        if (records) {
            for (const EdiQso& q : log.qsos) records(q);
            // With a records sink the QSOs have gone there one by one, so the log that reaches
            // sink holds its header and problems but no QSOs.
            log.qsos = {};
        }
        sink(std::move(log));
        ++count;
    }
    logs_.clear();
    return count;
}

}  // namespace qrb::edi
