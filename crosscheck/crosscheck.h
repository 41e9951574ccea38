// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-checking the logs of a whole contest against each other: every QSO
// of every log gets one status, by whether the other station's log holds
// the same contact. Pure: logs in, statuses out; no files.
//
// How a record finds the other station's record, in this fixed order, so
// that the same logs always blame the same side:
//  1. the exact call both ways (by the identity rule), within the window,
//     the nearest in time first; each record is used for one QSO only;
//  2. a busted call: the call logged is near a station's call (one or two
//     edits, two letters swapped; under `distinct` also a prefix or suffix
//     more or less), that station's log holds an unused record of this one
//     within the window, and the locator logged is that station's PWWLo.
//     Pairs are taken best first: the serial logged being the one sent,
//     then the nearer time, then by the calls and lines. A call that
//     `quorum` other logs record the same way at the same locator is a
//     station that sent no log, never a bust;
//  3. the exact call both ways outside the window: a time mismatch.
// The side that copied wrong gets the verdict; the other is confirmed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edi/callidentity.h"
#include "edi/editime.h"
#include "scoring/scorerule.h"

namespace qrb::crosscheck {

// The texts of a QSO record as logged, to build a CheckQso from.
struct QsoTexts {
    std::string_view call, locator;  // locator "" when none
    std::string_view sent_rst, sent_serial, received_rst, received_serial;
    std::string_view when;     // date and time as logged, for the reader of the rows
    std::string_view claimed;  // the QSO points the log claims, as written
};

// A QSO record as a cross-check keeps it: a contest holds millions of
// them, so it is small. Its texts lie one after another inside the record
// when they are short, as nearly every record's are; the rest keep them in
// one block of their own.
class CheckQso {
public:
    CheckQso() = default;
    CheckQso(long at_line, std::optional<long> at_minute, const QsoTexts& texts, bool marked_bad = false);
    CheckQso(const CheckQso& other);
    CheckQso(CheckQso&& other) noexcept;
    CheckQso& operator=(const CheckQso& other);
    CheckQso& operator=(CheckQso&& other) noexcept;
    ~CheckQso();

    // 32 bits: a run reads at most 2 GiB, so no line number is larger.
    std::int32_t line = 0;
    // Minutes since 2000-01-01 00:00 UTC (32 bits hold the century EDI
    // dates reach); none without a good date and time.
    std::optional<std::int32_t> minute;
    bool error = false;  // the logger marked the record bad (call "ERROR")

    std::string_view call() const { return text(0); }
    std::string_view locator() const { return text(1); }
    std::string_view sent_rst() const { return text(2); }
    std::string_view sent_serial() const { return text(3); }
    std::string_view received_rst() const { return text(4); }
    std::string_view received_serial() const { return text(5); }
    std::string_view when() const { return text(6); }
    std::string_view claimed() const { return text(7); }
    QsoTexts texts() const;

private:
    static constexpr std::size_t fields = 8;
    // A block holds the ends as 16 bits each, then the texts: those of a
    // record line, which the reader keeps to 65,536 bytes, fit.
    static constexpr std::size_t block_ends = fields * sizeof(std::uint16_t);
    std::string_view text(std::size_t field) const {
        if (!in_block_) {
            const std::size_t begin = field == 0 ? 0 : ends_[field - 1];
            return {chars_ + begin, static_cast<std::size_t>(ends_[field] - begin)};
        }
        const char* block = held();
        std::uint16_t begin = 0, end = 0;
        if (field > 0) std::memcpy(&begin, block + (field - 1) * sizeof begin, sizeof begin);
        std::memcpy(&end, block + field * sizeof end, sizeof end);
        return {block + block_ends + begin, static_cast<std::size_t>(end - begin)};
    }
    const char* held() const {
        const char* block = nullptr;
        std::memcpy(&block, chars_, sizeof block);  // the block's address lies in chars_, unaligned
        return block;
    }
    void put(const QsoTexts& texts);
    void take(CheckQso& other) noexcept;
    void release() noexcept;

    bool in_block_ = false;
    std::uint8_t ends_[fields] = {};  // where each text ends in chars_, when they are here
    // The texts in the order of QsoTexts, or the block's address: room for
    // a record with its points claimed and a call of ten characters.
    char chars_[42] = {};
};

struct StationLog {
    std::string call;     // PCall
    std::string locator;  // PWWLo
    int band = 0;         // MHz
    std::vector<CheckQso> qsos;
    std::string tdate;    // TDate= as written: the days the log says the contest ran
    bool profiled = true;  // false: the manager fixed this log's reading; no profile is drawn for it
};

enum class QsoStatus {
    confirmed,
    not_in_log,
    busted_call,
    wrong_locator,
    unique,
    dupe,
    error,
    wrong_serial,
    wrong_report,
    time_mismatch,
    out_of_period,  // outside the contest's or its category's period
    outside_hours,  // outside a time-limited entrant's counted operating periods
};

// "confirmed", "not-in-log", "busted-call", "wrong-locator", "unique",
// "dupe", "error", "wrong-serial", "wrong-report", "time-mismatch",
// "out-of-period", "outside-hours".
const char* status_name(QsoStatus status);
inline constexpr int status_count = static_cast<int>(QsoStatus::outside_hours) + 1;  // outside_hours is the last

// Whether a QSO of this status scores by the rule: confirmed and unique
// ones do; every other status costs the QSO. The checker's dupes, the
// summary and the results site all ask this.
constexpr bool status_scores(QsoStatus status) { return status == QsoStatus::confirmed || status == QsoStatus::unique; }

struct Verdict {
    QsoStatus status = QsoStatus::unique;
    long points = 0;
    std::optional<std::int32_t> km;  // whole km measured from this log's locator, when it could be
    // Why, without the other station's record that decided it: where the
    // note names that record, the record's reference (record_reference of
    // decided_by) goes in at named_at. Each writer puts it in as it writes
    // (note_text), so that judging builds no text of another log.
    std::string note;
    // That record, where one did: its log and QSO, in the shape of the logs.
    // 32 bits each, as the matching numbers every QSO of the contest in 32
    // bits; with named_at they fill 16 bytes.
    struct Record {
        std::uint32_t log = 0;
        std::uint32_t qso = 0;
    };
    std::optional<Record> decided_by = std::nullopt;
    static constexpr std::uint32_t unnamed = static_cast<std::uint32_t>(-1);
    std::uint32_t named_at = unnamed;
    // A confirmation whose note says more than which record confirmed it:
    // a serial or report miscopied that cost nothing, a locator of four
    // characters, ...
    bool remarked = false;
    // The steps from the checker's verdict to these points, so that a score
    // adds up on the entrant's page: where a manager's decision stood over
    // the checker's verdict, which one and the status and points the checker
    // gave; the points the entry's rules took after (a category's period or
    // hours, a unique not counted); the square bonus, within points.
    // The two flags fill the room after remarked: a contest holds millions of verdicts.
    enum class Decided : std::uint8_t { no, reinstated, voided };
    Decided decided = Decided::no;
    std::uint8_t found = 0;  // the checker's QsoStatus, under a decision
    std::int32_t found_points = 0;
    std::int32_t ruled_out = 0;
    std::int32_t bonus = 0;

    QsoStatus found_status() const { return static_cast<QsoStatus>(found); }
    // Whether the note names the deciding record.
    bool names_record() const { return named_at != unnamed && decided_by.has_value(); }
    bool has_note() const { return !note.empty() || names_record(); }
    // The note, then "; " and text.
    void add_note(std::string_view text);
    // Text, then `between` and the note (text alone when there is none).
    void put_first(std::string_view text, std::string_view between = "; ");
};

static_assert(status_count <= 256, "Verdict::found holds a QsoStatus in a byte");
// A results site holds every verdict of the contest (millions) with its note.
static_assert(sizeof(Verdict) <= 88, "a verdict takes at most 88 bytes beside its note's text");

// What a log's profile (profile.h) found, said once for the log.
struct ProfileNote {
    std::string text;    // "" when nothing
    bool found = false;  // it changes how the log is read; else the text says at most why none was drawn
};

// What a miscopied serial or report costs: the QSO, or only a note.
enum class ExchangeRule { lose, note };

// What a log's own QSOs in a stretch its clock is off get: time-mismatch,
// or judged at the time its partners give.
enum class ClockRule { lose, correct };

// Minutes since 2000-01-01 00:00 UTC, from `begin` up to but not `end`.
struct Period {
    long begin = 0;
    long end = 0;
};

struct CrossCheckSettings {
    scoring::Rule rule = scoring::Rule::iaru;
    int window = 10;  // minutes either side within which two records are one QSO
    edi::CallIdentity identity = edi::CallIdentity::iaru;
    ExchangeRule serial = ExchangeRule::lose;
    ExchangeRule report = ExchangeRule::note;
    int quorum = 3;                // other logs that make a call logged alike a station
    std::optional<Period> period;  // none: the days of the TDate most logs give
    // A log's profile (profile.h) re-reads it only on this many matched
    // QSOs at least (and a majority of them), and a clock offset only
    // against this many partner logs at least.
    int profile_qsos = 3;
    int profile_logs = 3;
    ClockRule clock = ClockRule::lose;
};

// One verdict per QSO, in the shape of the logs. Two logs of one station on
// one band are outside the contract: the caller keeps one of them.
std::vector<std::vector<Verdict>> cross_check(const std::vector<StationLog>& logs, const CrossCheckSettings& settings);
// The same, and each log's profile note in profiles.
std::vector<std::vector<Verdict>> cross_check(const std::vector<StationLog>& logs, const CrossCheckSettings& settings,
                                              std::vector<ProfileNote>& profiles);

// What is done with one log's verdicts: given the log's index and them.
using JudgedLog = std::function<void(std::size_t, std::vector<Verdict>&)>;

// The same verdicts handed over a log at a time, so that a contest's notes
// are never all held at once: each(log, its verdicts) in the order of the
// logs, on the calling thread. side_by_side, when given, is called first
// for the same log on a worker thread, beside the calls for other logs: it
// may change or read only what belongs to that log.
// profiled, when given, is called first, on the calling thread, for each
// log in order with its profile's note.
using ProfiledLog = std::function<void(std::size_t, const ProfileNote&)>;
void cross_check_each(const std::vector<StationLog>& logs, const CrossCheckSettings& settings, const JudgedLog& each,
                      const JudgedLog& side_by_side = {}, const ProfiledLog& profiled = {});

// The whole UTC days of the TDate= (YYYYMMDD;YYYYMMDD or YYMMDD;YYMMDD) that
// most logs give, the earlier on a tie; none when no log gives one.
std::optional<Period> contest_period(const std::vector<StationLog>& logs);
// The same from the logs' TDate= values.
std::optional<Period> contest_period(const std::vector<std::string_view>& tdates);
// That period, with how many logs gave it.
struct DatedPeriod {
    Period period;
    std::size_t agreeing = 0;
};
std::optional<DatedPeriod> dated_period(const std::vector<std::string_view>& tdates);
// The period the QSOs are judged in: the settings' own when they give one,
// else the TDates' (above). The checker and the results site both take it
// from here, so that a page never names another period than the verdicts'.
std::optional<Period> contest_period(const CrossCheckSettings& settings, const std::vector<std::string_view>& tdates);
std::optional<Period> contest_period(const CrossCheckSettings& settings, const std::vector<StationLog>& logs);

// The other station's record as a verdict's note names it: its log and
// line, time, the call it logged, what it sent and that station's PWWLo
// ("G4BBB line 10: 260502 1410, G4AAA, sent 59 001, JO01AA"); the time as
// logged, or as `when` gives it.
std::string record_reference(const StationLog& log, const CheckQso& qso);
std::string record_reference(const StationLog& log, const CheckQso& qso, std::string_view when);
// The same appended to text.
void append_record_reference(std::string& text, const StationLog& log, const CheckQso& qso, std::string_view when);

// A verdict's note as it reads, its deciding record named among the logs
// it was judged in (record_reference), or as `named` gives it.
std::string note_text(const Verdict& verdict, const std::vector<StationLog>& logs);
std::string note_text(const Verdict& verdict, std::string_view named);
// The same appended to text.
void append_note(std::string& text, const Verdict& verdict, const std::vector<StationLog>& logs);

// True when a station logged as `logged` may have been `sender`: another
// station by the identity rule, one or two edits away (two letters swapped
// count one), or under `distinct` the same base call. Case does not count.
bool near_call(std::string_view logged, std::string_view sender,
               edi::CallIdentity identity = edi::CallIdentity::iaru);

}  // namespace qrb::crosscheck
