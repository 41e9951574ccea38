// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/verdicts.h"

#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "crosscheck/batches.h"
#include "crosscheck/exchange.h"
#include "edi/editime.h"
#include "scoring/locator.h"
#include "text/ascii.h"
#include "text/whole.h"

namespace qrb::crosscheck {

namespace {

// Texts put together in one allocation.
std::string glued(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts) text.append(part);
    return text;
}

}  // namespace

// The QSO's own when() text comes first, even where a minute is known; the minute is written out
// only when that text is empty.
std::string logged_when(const CheckQso& qso) {
    if (!qso.when().empty()) return std::string(qso.when());
    return qso.minute ? edi::edi_when(*qso.minute) : "no time";
}

// Judges every log and hands its verdicts on twice: to side_by_side, if given, within the worker's
// own step, and to each in the step after it. With several workers side_by_side must cope with
// other logs being judged meanwhile. Both get a slot that a later log reuses, so verdicts to be
// kept must be taken out during the call.
void Judge::each_log(const JudgedLog& each, const JudgedLog& side_by_side) const {
    const std::optional<Period> period = contest_period(matching_.settings(), matching_.logs());
    const std::size_t workers = matching_.worker_count();
    // One tracker for each worker, since judging a log changes it.
    std::vector<edi::StationDupes> dupes(workers, edi::StationDupes(matching_.station_count() + 1));  // and an empty call
    // With 4 workers the batch is 64, so log 70 uses slot 6, as log 6 did. The size of judged and
    // the batch given to in_batches must stay the same, or two logs at work would share a slot.
    const std::size_t batch = workers == 1 ? 1 : 16 * workers;
    std::vector<std::vector<Verdict>> judged(batch);
    in_batches(
        matching_.logs().size(), workers, batch,
        [&](std::size_t l, std::size_t worker) {
            judge_log(l, period, dupes[worker], judged[l % batch]);
            if (side_by_side) side_by_side(l, judged[l % batch]);
        },
        [&](std::size_t l) { each(l, judged[l % batch]); });
}

// Verdict q belongs to QSO q: each way through the loop adds exactly one. The order of the tests
// matters: a bad record first, then the period, then the match with the other log, and last
// whether the QSO repeats an earlier one.
void Judge::judge_log(std::size_t l, const std::optional<Period>& period, edi::StationDupes& dupes,
                      std::vector<Verdict>& verdicts) const {
    const StationLog& log = matching_.logs()[l];
    verdicts.clear();
    verdicts.reserve(log.qsos.size());
    dupes.start_log();
    // The partners' records lie anywhere in the contest: what is read of
    // them is asked for a few records ahead.
    constexpr std::size_t ahead = 8;
    for (std::size_t q = 0; q < log.qsos.size(); ++q) {
        // In a log of 10 QSOs, only q = 0 and 1 look ahead, to records 8 and 9. This affects
        // speed, never a verdict.
        if (q + ahead < log.qsos.size())
            if (const Match& next = matching_.link_of(matching_.offset(l) + static_cast<std::uint32_t>(q + ahead));
                next.kind != Link::none) {
                matching_.prefetch(next.at);
                profiles_.prefetch(next.at);
            }
        const CheckQso& qso = log.qsos[q];
        // The record's number across all logs, which the matching and the profiles go by; log_of
        // and offset lead back to the log and the QSO.
        const std::uint32_t at = matching_.offset(l) + static_cast<std::uint32_t>(q);
        const int call = matching_.call_of(at);
        // QSOs whose call has no station number share the extra last index, which is why the
        // trackers are made one larger than the station count.
        const std::size_t station = call < 0 ? matching_.station_count() : static_cast<std::size_t>(call);
        if (qso.error) {
            dupes.next(station, true, qso.line);
            verdicts.push_back({QsoStatus::error, 0, {}, "the logger marked this record bad"});
            continue;
        }
        // Outside the period a QSO neither counts nor repeats one. Where
        // the rules correct a clock the profile found off, at the time its
        // partners give.
        std::optional<long> minute = qso.minute ? std::optional<long>(*qso.minute) : std::nullopt;
        // A positive offset is a clock running ahead: 14:10 with an offset of 10 is tested as
        // 14:00. Only this local copy moves; judge works from the record's own minute.
        if (const std::optional<long> off = profiles_.clock_off(at);
            minute && off && matching_.settings().clock == ClockRule::correct)
            *minute -= *off;
        // The begin is inside the period and the end is not. A QSO without a minute cannot be
        // tested here and goes on to judge.
        if (period && minute && (*minute < period->begin || *minute >= period->end)) {
            verdicts.push_back({QsoStatus::out_of_period, 0, {},
                                "the contest ran " + edi::utc_period(period->begin, period->end)});
            continue;
        }
        // Judged before the tracker hears of it, because dupes.next needs to know whether the
        // status scores. A dupe then replaces the whole verdict, points and notes included.
        Verdict verdict = judge(at);
        const edi::RecordStanding standing = dupes.next(station, false, qso.line, status_scores(verdict.status));
        if (standing.kind == edi::RecordKind::dupe)
            verdict = {QsoStatus::dupe, 0, {}, "repeats line " + std::to_string(standing.first_line)};
        verdicts.push_back(std::move(verdict));
    }
}

// The rule's points from this log's locator, with a note when the locator
// cannot be measured.
void Judge::measured(int l, const CheckQso& qso, Verdict& verdict) const {
    // Each early return leaves km, points and status as they came in, so a confirmed QSO can end
    // without points and with a note saying why.
    if (!matching_.good_home(l)) {
        verdict.add_note("no six-character PWWLo in this log to measure from");
        return;
    }
    if (qso.locator().empty()) {
        verdict.add_note("no locator logged");
        return;
    }
    const scoring::Measured m =
        scoring::measure(matching_.settings().rule, matching_.logs()[l].band, matching_.home(l), qso.locator());
    if (!m.problem.empty()) {
        verdict.add_note(m.problem);
        return;
    }
    verdict.km = static_cast<std::int32_t>(m.km);
    verdict.points = m.points;
    if (m.square) verdict.add_note("4-character locator");
}

// That record, as a verdict keeps it.
Verdict::Record Judge::record_of(std::uint32_t at) const {
    // With a log's offset at 100, record 103 is its QSO 3, counted from 0.
    const auto l = static_cast<std::size_t>(matching_.log_of(at));
    return {static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(at - matching_.offset(l))};
}

// A note: its start, then the record at `at` named.
Verdict Judge::noted(QsoStatus status, std::string start, std::uint32_t at) const {
    // named_at marks where the start ends and the record's name belongs: "by " gives 3. Notes
    // added later come after that place, so the start must be complete when it is passed in.
    Verdict verdict{status, 0, {}, std::move(start), record_of(at)};
    verdict.named_at = static_cast<std::uint32_t>(verdict.note.size());
    return verdict;
}

// Without a log from the called station on this band the QSO is unique and still measured for
// points. With one, it is not_in_log, and the note says how near that log came.
Verdict Judge::unmatched(std::uint32_t at) const {
    const int l = matching_.log_of(at);
    const StationLog& log = matching_.logs()[l];
    const CheckQso& qso = matching_.qso_at(at);
    const int call = matching_.call_of(at);
    const int self = matching_.self(l);
    // A log's own call counts as no other station, so a QSO with itself never searches its own
    // records.
    const int other = call < 0 || call == self ? -1 : matching_.station(log.band, call);
    Verdict verdict;
    if (other < 0) {
        verdict.status = QsoStatus::unique;
        measured(l, qso, verdict);
        if (call >= 0 && call != self) {
            const int others = matching_.others_logging(log.band, call, qso.locator());
            // Reaching the quorum only adds a note; the status and the points stay those of a
            // unique QSO.
            if (others >= matching_.settings().quorum)
                verdict.add_note(std::to_string(others) + " other logs hold " + matching_.name(call) + " at " +
                                      text::uppercase(qso.locator()));
        }
        return verdict;
    }
    verdict.status = QsoStatus::not_in_log;
    const auto [ys, ys_end] = matching_.records_of(other, self);
    // Tested first, because the search for the nearest record below reads the minute.
    if (!qso.minute) {
        verdict.note = "no good date and time to match";
    } else if (ys == ys_end) {
        verdict.note = matching_.logs()[other].call + "'s log holds no QSO with " + log.call;
    } else {
        const PairRecord* best = ys;
        // The strict comparison keeps the first of equally near records: for minute 600, with 570
        // and then 630 in the list, 570 stays.
        for (const PairRecord* it = ys; it != ys_end; ++it)
            if (std::labs(it->minute - *qso.minute) < std::labs(best->minute - *qso.minute)) best = it;
        verdict = noted(QsoStatus::not_in_log,
                        "nearest record " + text::counted(std::labs(best->minute - *qso.minute), "minute") +
                            " from this: ",
                        best->at);
        // The nearest record may already be linked to another QSO of this same log; naming that
        // line shows why it did not serve here.
        if (const Match& used = matching_.link_of(best->at); used.kind != Link::none && matching_.log_of(used.at) == l)
            verdict.note += "; it is line " + std::to_string(matching_.qso_at(used.at).line) + "'s QSO";
    }
    return verdict;
}

// This side logged the other's call right: its own copy is judged.
Verdict Judge::paired(std::uint32_t at, const Match& match) const {
    // The tests run from locator to serial to report, and the first one that loses the QSO sets
    // the status. Points are measured only once all three are passed.
    const int l = matching_.log_of(at), them = matching_.log_of(match.at);
    const CheckQso& qso = matching_.qso_at(at);
    const StationLog& other = matching_.logs()[them];
    const CrossCheckSettings& settings = matching_.settings();
    // Letter case does not count, so jo62qm equals JO62QM. This return comes before the exchange
    // is compared, so a serial or report that differs as well goes unmentioned.
    if (matching_.good_home(them) && !text::same_ignoring_case(qso.locator(), matching_.home(them)))
        return noted(QsoStatus::wrong_locator, "the locator is " + other.locator + ": ", match.at);
    // Where the other log's partners received a sequence of its own, what
    // they received is what it sent.
    const bool serial = profiles_.in_sequence(match.at) || profiles_.serial_agrees(at, match.at);
    const bool report = profiles_.report_agrees(at, match.at);
    // The exchange as each log's profile reads it, read where a note names it.
    const auto serial_text = [&] {
        const Exchange mine = profiles_.exchange(at), theirs = profiles_.exchange(match.at);
        return glued({"serial ", mine.received_serial, " logged, ", theirs.sent_serial, " sent"});
    };
    const auto report_text = [&] {
        const Exchange mine = profiles_.exchange(at), theirs = profiles_.exchange(match.at);
        return glued({"report ", mine.received_rst, " logged, ", theirs.sent_rst, " sent"});
    };
    // Under any other rule a differing serial falls through and ends as a note on a confirmed QSO.
    // Where serial and report both differ and both lose, the serial gives the status and the
    // report is added as a note.
    if (!serial && settings.serial == ExchangeRule::lose) {
        Verdict verdict = noted(QsoStatus::wrong_serial, serial_text() + ": ", match.at);
        if (!report) verdict.add_note(report_text());
        return verdict;
    }
    if (!report && settings.report == ExchangeRule::lose) {
        Verdict verdict = noted(QsoStatus::wrong_report, report_text() + ": ", match.at);
        if (!serial) verdict.add_note(serial_text());
        return verdict;
    }
    Verdict verdict = noted(QsoStatus::confirmed, "by ", match.at);
    // The length before any remark is added; if the note is longer at the end, something was
    // remarked, be it a missing locator, a 4-character one or a tolerated difference.
    const std::size_t named = verdict.note.size();
    measured(l, qso, verdict);
    if (!matching_.good_home(them)) verdict.add_note(other.call + "'s log gives no six-character PWWLo to compare");
    if (!serial) verdict.add_note(serial_text());
    if (!report) verdict.add_note(report_text());
    verdict.remarked = verdict.note.size() > named;
    return verdict;
}

// The exact call both ways outside the window: a time mismatch on both
// sides, unless a profile found one log's clock off there. Then that log's
// partner is judged as within the window, and the log itself too when the
// rules say its clock is corrected.
Verdict Judge::late(std::uint32_t at, const Match& match) const {
    // Both minutes are read untested: a late link must join two records that each have a time.
    const long gap = *matching_.qso_at(at).minute - *matching_.qso_at(match.at).minute;
    const std::optional<long> mine = profiles_.clock_off(at), theirs = profiles_.clock_off(match.at);
    const bool corrected = mine && matching_.settings().clock == ClockRule::correct;
    // The partner's clock being off excuses this side under any rule, this log's own only where
    // the rules correct clocks. If both hold, the note names the partner's.
    if (theirs || corrected) {
        Verdict verdict = paired(at, match);
        verdict.decided_by = record_of(match.at);
        const std::string whose = theirs ? matching_.logs()[matching_.log_of(match.at)].call + "'s" : "this log's";
        verdict.add_note(text::counted(std::labs(gap), "minute") + " apart: " + whose + " clock is off " +
                              text::counted(std::labs(theirs ? *theirs : *mine), "minute") + " here (its profile)");
        // Set by hand, since paired worked out remarked before this note was added.
        verdict.remarked = true;
        return verdict;
    }
    std::string note = text::counted(std::labs(gap), "minute") + " from ";
    // A clock that is off but not corrected still gives a mismatch. The explanation goes in front,
    // because the text must end in "from " for the other record's name to follow.
    if (mine) note = "this log's clock is off " + text::counted(std::labs(*mine), "minute") + " here (its profile): " + note;
    return noted(QsoStatus::time_mismatch, std::move(note), match.at);
}

// Chooses by the kind of link; match.at is used only where there is a link. A busted call scores
// nothing here, though the log it was meant for is known.
Verdict Judge::judge(std::uint32_t at) const {
    const Match& match = matching_.link_of(at);
    switch (match.kind) {
    case Link::none: return unmatched(at);
    case Link::busted:
        return noted(QsoStatus::busted_call, "the call is " + matching_.logs()[matching_.log_of(match.at)].call + ": ",
                     match.at);
    case Link::late: return late(at, match);
    case Link::exact:
    case Link::right: {
        Verdict verdict = paired(at, match);
        // Names the partner's record as the one that settled the verdict, whatever paired decided;
        // late does the same for itself.
        verdict.decided_by = record_of(match.at);
        return verdict;
    }
    }
    return {};
}

}  // namespace qrb::crosscheck
