// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/crosscheck.h"

#include <charconv>
#include <cstring>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "crosscheck/matching.h"
#include "crosscheck/profile.h"
#include "crosscheck/verdicts.h"
#include "edi/edireader.h"
#include "edi/editime.h"

namespace qrb::crosscheck {

// Stores QSO records compactly, finds the contest's period, builds the text of verdict notes and
// runs the cross-check. A CheckQso packs its texts into its own bytes, or into one heap block that
// it owns when they do not fit. A verdict's note is kept without the reference to the record that
// decided it; append_note and note_text splice that in at named_at when the text is wanted. Both
// cross_check overloads end in cross_check_each, which builds Matching, then Profiles from it,
// then a Judge from both.
static_assert(sizeof(CheckQso) <= 64, "a record of typical texts costs 64 bytes and no allocation");

CheckQso::CheckQso(long at_line, std::optional<long> at_minute, const QsoTexts& texts, bool marked_bad)
    : line(static_cast<std::int32_t>(at_line)),
      minute(at_minute ? std::optional<std::int32_t>(static_cast<std::int32_t>(*at_minute)) : std::nullopt),
      error(marked_bad) {
    put(texts);
}

// Lays the texts end to end and notes where each one ends, so a text begins where the one before
// it ends: a call of 5 characters and a locator of 6 give the ends 5 and 11. It frees nothing, so
// it may only be called on a record that holds no block, as in the constructors.
void CheckQso::put(const QsoTexts& texts) {
    const std::string_view all[fields] = {texts.call,         texts.locator,         texts.sent_rst, texts.sent_serial,
                                          texts.received_rst, texts.received_serial, texts.when,     texts.claimed};
    std::size_t size = 0;
    for (const std::string_view text : all) size += text.size();
    // Ends in a block are 16 bits wide, so a total above 65535 is refused here, before anything is
    // allocated that a throw would leak.
    if (size > std::numeric_limits<std::uint16_t>::max()) throw std::length_error("a QSO record longer than any line");
    // Texts too long to lie here go in one block with their ends.
    char* block = size > sizeof chars_ ? new char[block_ends + size] : nullptr;
    char* to = block != nullptr ? block + block_ends : chars_;
    std::size_t end = 0;
    for (std::size_t field = 0; field < fields; ++field) {
        // An empty view may hold a null pointer, which memcpy must not be given even for a size of
        // 0.
        if (!all[field].empty()) std::memcpy(to + end, all[field].data(), all[field].size());
        end += all[field].size();
        if (block == nullptr) {
            // Eight bits are enough: texts kept in the record total at most sizeof chars_, and the
            // whole record is held to 64 bytes.
            ends_[field] = static_cast<std::uint8_t>(end);
        } else {
            const auto at = static_cast<std::uint16_t>(end);
            std::memcpy(block + field * sizeof at, &at, sizeof at);
        }
    }
    if (block != nullptr) {
        // The first bytes of chars_ now hold the block's address instead of text; in_block_ is
        // what tells the two uses apart.
        std::memcpy(chars_, &block, sizeof block);
        in_block_ = true;
    }
}

CheckQso::CheckQso(const CheckQso& other) : line(other.line), minute(other.minute), error(other.error) {
    if (!other.in_block_) {
        std::memcpy(ends_, other.ends_, sizeof ends_);
        std::memcpy(chars_, other.chars_, sizeof chars_);
        return;
    }
    // Copying the bytes would copy the block's address and leave two records owning it, so the
    // texts are packed afresh into a block of this record's own.
    put(other.texts());
}

CheckQso::CheckQso(CheckQso&& other) noexcept : line(other.line), minute(other.minute), error(other.error) {
    take(other);
}

CheckQso& CheckQso::operator=(const CheckQso& other) {
    // The copy is made in full before it is moved in, so a failed allocation leaves this record as
    // it was.
    if (this != &other) *this = CheckQso(other);
    return *this;
}

CheckQso& CheckQso::operator=(CheckQso&& other) noexcept {
    if (this != &other) {
        // The old block must go before take overwrites chars_, which holds its only address.
        // Without the test for self-assignment this would free the very texts about to be taken.
        release();
        line = other.line;
        minute = other.minute;
        error = other.error;
        take(other);
    }
    return *this;
}

CheckQso::~CheckQso() { release(); }

// Its texts moved here from other, which is left with none.
void CheckQso::take(CheckQso& other) noexcept {
    in_block_ = other.in_block_;
    std::memcpy(ends_, other.ends_, sizeof ends_);
    std::memcpy(chars_, other.chars_, sizeof chars_);
    // From here the block has one owner again, so the other's destructor does not delete it a
    // second time; zeroed ends make each of its texts empty.
    other.in_block_ = false;
    std::memset(other.ends_, 0, sizeof other.ends_);
}

void CheckQso::release() noexcept {
    if (in_block_) delete[] held();
    in_block_ = false;
}

QsoTexts CheckQso::texts() const {
    return {call(), locator(), sent_rst(), sent_serial(), received_rst(), received_serial(), when(), claimed()};
}

const char* status_name(QsoStatus status) {
    switch (status) {
    case QsoStatus::confirmed: return "confirmed";
    case QsoStatus::not_in_log: return "not-in-log";
    case QsoStatus::busted_call: return "busted-call";
    case QsoStatus::wrong_locator: return "wrong-locator";
    case QsoStatus::unique: return "unique";
    case QsoStatus::dupe: return "dupe";
    case QsoStatus::error: return "error";
    case QsoStatus::wrong_serial: return "wrong-serial";
    case QsoStatus::wrong_report: return "wrong-report";
    case QsoStatus::time_mismatch: return "time-mismatch";
    case QsoStatus::out_of_period: return "out-of-period";
    case QsoStatus::outside_hours: return "outside-hours";
    }
    // Reached only by a value outside the enumerators above; with no default case, a compiler can
    // warn when a new status is not named here.
    return "";
}

namespace {

// A TDate day, YYYYMMDD or YYMMDD.
std::optional<long> day_of(std::string_view date) { return edi::edi_minute(date, "0000"); }

}  // namespace

std::optional<Period> contest_period(const std::vector<StationLog>& logs) { return contest_period({}, logs); }

// A period set for the contest wins over whatever the logs say. Otherwise the views gathered here
// point into logs and serve only for this call.
std::optional<Period> contest_period(const CrossCheckSettings& settings, const std::vector<StationLog>& logs) {
    if (settings.period) return settings.period;
    std::vector<std::string_view> tdates;
    tdates.reserve(logs.size());
    for (const StationLog& log : logs) tdates.emplace_back(log.tdate);
    return contest_period(tdates);
}

std::optional<Period> contest_period(const CrossCheckSettings& settings, const std::vector<std::string_view>& tdates) {
    return settings.period ? settings.period : contest_period(tdates);
}

std::optional<Period> contest_period(const std::vector<std::string_view>& tdates) {
    const std::optional<DatedPeriod> dated = dated_period(tdates);
    if (!dated) return std::nullopt;
    return dated->period;
}

// Each log votes with the days of its TDate, and the period named most often wins along with its
// count of votes. The end is the midnight after the last day: a TDate from the 2nd to the 3rd of a
// month spans 2 * 1440 = 2880 minutes. With no usable TDate the result is empty.
std::optional<DatedPeriod> dated_period(const std::vector<std::string_view>& tdates) {
    std::map<std::pair<long, long>, std::size_t> counts;
    for (const std::string_view tdate : tdates) {
        const std::optional<long> first = day_of(edi::value_part(tdate, 0));
        const std::string second = edi::value_part(tdate, 1);
        // A TDate with only one day starts and ends on it.
        const std::optional<long> last = second.empty() ? first : day_of(second);
        // A day that cannot be read, or a last day before the first, casts no vote.
        if (first && last && *last >= *first) ++counts[{*first, *last + 1440}];
    }
    std::optional<DatedPeriod> best;
    // The map runs in order of first day, then last, and only a higher count replaces the best, so
    // a tie goes to the earlier start, then to the shorter period.
    for (const auto& [days, count] : counts)
        if (!best || count > best->agreeing) best = DatedPeriod{Period{days.first, days.second}, count};
    return best;
}

void append_record_reference(std::string& text, const StationLog& log, const CheckQso& qso, std::string_view when) {
    char line[24];
    const char* const digits = std::to_chars(line, line + sizeof line, qso.line).ptr;
    const std::string_view rst = qso.sent_rst(), serial = qso.sent_serial();
    // The 48 covers the fixed words and punctuation, "no PWWLo" included (28 characters), and a
    // line number of up to 20.
    text.reserve(text.size() + log.call.size() + when.size() + qso.call().size() + rst.size() + serial.size() +
                 log.locator.size() + 48);
    using namespace std::string_view_literals;
    for (const std::string_view part : {std::string_view(log.call), " line "sv,
                                        std::string_view(line, static_cast<std::size_t>(digits - line)), ": "sv, when,
                                        ", "sv, qso.call()})
        text.append(part);
    if (!rst.empty() || !serial.empty()) {
        text.append(", sent ").append(rst);
        if (!rst.empty() && !serial.empty()) text.push_back(' ');
        text.append(serial);
    }
    text.append(", ").append(log.locator.empty() ? "no PWWLo"sv : std::string_view(log.locator));
}

std::string record_reference(const StationLog& log, const CheckQso& qso) {
    return record_reference(log, qso, logged_when(qso));
}

std::string record_reference(const StationLog& log, const CheckQso& qso, std::string_view when) {
    std::string text;
    append_record_reference(text, log, qso, when);
    return text;
}

// Text added behind the note leaves named_at valid, so nothing is shifted here.
void Verdict::add_note(std::string_view text) {
    if (has_note()) note.append("; ");
    note.append(text);
}

void Verdict::put_first(std::string_view text, std::string_view between) {
    if (!has_note()) {
        note.assign(text);
        return;
    }
    std::string first;
    first.reserve(text.size() + between.size() + note.size());
    first.append(text).append(between).append(note);
    note = std::move(first);
    // The place for the record's reference moves with the old text: with 10 characters put first
    // and 2 between, a named_at of 5 becomes 17. The unnamed marker is no position and must stay
    // as it is.
    if (named_at != unnamed) named_at += static_cast<std::uint32_t>(text.size() + between.size());
}

// decided_by holds indexes, so logs must be the same vector, in the same order, as the one that
// was judged.
void append_note(std::string& text, const Verdict& verdict, const std::vector<StationLog>& logs) {
    if (!verdict.names_record()) {
        text.append(verdict.note);
        return;
    }
    const std::string_view note = verdict.note;
    const StationLog& log = logs[verdict.decided_by->log];
    const CheckQso& qso = log.qsos[verdict.decided_by->qso];
    text.append(note.substr(0, verdict.named_at));
    // The date and time as the log wrote them are preferred; logged_when steps in only when that
    // text is empty.
    if (qso.when().empty())
        append_record_reference(text, log, qso, logged_when(qso));
    else
        append_record_reference(text, log, qso, qso.when());
    text.append(note.substr(verdict.named_at));
}

std::string note_text(const Verdict& verdict, const std::vector<StationLog>& logs) {
    std::string text;
    append_note(text, verdict, logs);
    return text;
}

// For a caller that has the reference's text at hand: named goes in at named_at and no logs are
// needed. A note that names no record comes back unchanged.
std::string note_text(const Verdict& verdict, std::string_view named) {
    if (!verdict.names_record()) return verdict.note;
    const std::string_view note = verdict.note;
    std::string text;
    text.reserve(note.size() + named.size());
    text.append(note.substr(0, verdict.named_at)).append(named).append(note.substr(verdict.named_at));
    return text;
}

void cross_check_each(const std::vector<StationLog>& logs, const CrossCheckSettings& settings, const JudgedLog& each,
                      const JudgedLog& side_by_side, const ProfiledLog& profiled) {
    const Matching matching(logs, settings);
    const Profiles profiles(matching);
    // Each log's profile note is handed out in log order before any judging starts, so the
    // receiver has them all by the first verdict.
    if (profiled)
        for (std::size_t l = 0; l < logs.size(); ++l) profiled(l, profiles.note(l));
    Judge(matching, profiles).each_log(each, side_by_side);
}

std::vector<std::vector<Verdict>> cross_check(const std::vector<StationLog>& logs, const CrossCheckSettings& settings,
                                              std::vector<ProfileNote>& profiles) {
    // One slot per log is made beforehand, so the callbacks can fill them by index in whatever
    // order the logs are finished.
    std::vector<std::vector<Verdict>> all(logs.size());
    profiles.assign(logs.size(), {});
    cross_check_each(
        logs, settings, [&](std::size_t l, std::vector<Verdict>& verdicts) { all[l] = std::move(verdicts); }, {},
        [&](std::size_t l, const ProfileNote& note) { profiles[l] = note; });
    return all;
}

std::vector<std::vector<Verdict>> cross_check(const std::vector<StationLog>& logs, const CrossCheckSettings& settings) {
    std::vector<ProfileNote> profiles;
    return cross_check(logs, settings, profiles);
}

}  // namespace qrb::crosscheck
