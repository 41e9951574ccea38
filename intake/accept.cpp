// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/accept.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "crosscheck/scorecheck.h"
#include "edi/callidentity.h"
#include "edi/editime.h"
#include "record/limits.h"
#include "scoring/points.h"
#include "scoring/scorerule.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::intake {

namespace {

// QSOs whose claimed points differ are each named up to this many; the
// rest are counted in one line.
constexpr long named_points = 20;

// The text must be a number from end to end: "001" gives 1, while "12a", an empty text, a leading
// '+' or blank, and a value too large for a long all give nothing. A leading '-' is read, so
// callers can get a negative number.
std::optional<long> whole(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A header field as this format names it, for the reply to quote.
std::string field_name(edi::LogFormat format, std::string_view key) {
    struct Name {
        const char* key;
        const char* adif;
        const char* cabrillo;
    };
    static constexpr Name names[] = {{"PCall", "STATION_CALLSIGN", "CALLSIGN"},
                                     {"PWWLo", "MY_GRIDSQUARE", "GRID-LOCATOR"},
                                     {"PBand", "BAND", "the QSO lines' frequency"},
                                     {"PSect", "APP_QRBTALLY_PSECT", "CATEGORY-OPERATOR"},
                                     {"TDate", "APP_QRBTALLY_TDATE", "X-QRBTALLY-TDATE"},
                                     {"CToSc", "CToSc", "CLAIMED-SCORE"}};
    // EDI, and a key the table does not hold such as CQSOs or CODXC, falls through to the key
    // itself, so a new key works without a row here and is then quoted under its EDI name.
    for (const Name& n : names) {
        if (key != n.key) continue;
        if (format == edi::LogFormat::adif) return n.adif;
        if (format == edi::LogFormat::cabrillo) return n.cabrillo;
    }
    return std::string(key);
}

// A call that can be real: letters, digits and '/', its longest part of 3
// to 7 characters holding a letter and a digit.
bool could_be_call(std::string_view call) {
    if (call.empty() || call.size() > 20) return false;
    std::string_view longest;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the end of the call closes a part
    // just as a '/' does. "F/DL1CCC/P" gives the parts F, DL1CCC and P; DL1CCC, six characters
    // with letters and a digit, is the one judged.
    for (std::size_t at = 0; at <= call.size(); ++at) {
        if (at < call.size() && call[at] != '/') {
            if (!text::is_letter_or_digit(call[at])) return false;
            continue;
        }
        const std::string_view part = call.substr(start, at - start);
        // Of parts equally long the first is kept, since a later one must be strictly longer to
        // replace it: in "ABC/DL1" the part ABC is judged, and it fails for want of a digit.
        if (part.size() > longest.size()) longest = part;
        start = at + 1;
    }
    return longest.size() >= 3 && longest.size() <= 7 &&
           std::any_of(longest.begin(), longest.end(), text::is_digit) &&
           std::any_of(longest.begin(), longest.end(), text::is_letter);
}

// The locator is put in capitals first, so "io91wm" passes like "IO91WM". Both the header's
// refusal and the choice to measure QSOs rest on this one test, so the two agree on what a usable
// home is.
bool good_home(const std::string& locator) {
    const std::string home = text::uppercase(locator);
    return home.size() == record::locator_length && home != "NIL" && scoring::screen_locator_problem(home).empty();
}

// Judges the logs of one file one after the other, adding an answer and any problems for each to
// the same reply. It holds references to the rules and the reply, which must outlive it. The
// period is the one thing the steps share through the object: header sets it and qsos reads it.
class Judge {
public:
    Judge(const crosscheck::ContestRules& rules, edi::LogFormat format, Reply& reply)
        : rules_(rules), format_(format), reply_(reply) {}

    void log(const edi::EdiLog& log);

private:
    // Without the third argument a problem is a warning: it keeps the verdict from being a plain
    // acceptance, but it does not refuse the log.
    void say(long line, std::string text, bool refuses = false) {
        reply_.problems.push_back({line, std::move(text), refuses});
    }
    // A problem with a field points at the field's own line; where the field is missing or has no
    // line, it points at the line of the log itself.
    static long line_of(const edi::EdiLog& log, const char* key) {
        const edi::EdiField* field = log.header.find(key);
        return field && field->line > 0 ? field->line : log.line;
    }
    // The reader's word on a missing field, made the refusal.
    bool refuse_said(std::size_t from, std::string_view option) {
        // The search starts at this log's first problem, so an earlier log of the same file is not
        // marked in its place. The match is on the option's name within the message, so the
        // reader's messages must go on naming "--call" and "--locator" for this to find them. When
        // nothing matches, the caller says its own refusal, and the sender reads of the missing
        // field once.
        for (std::size_t n = from; n < reply_.problems.size(); ++n)
            if (reply_.problems[n].text.find(option) != std::string::npos) {
                reply_.problems[n].refuses = true;
                return true;
            }
        return false;
    }
    // "no PCall=" in EDI, "no CALLSIGN" in the formats whose fields have no '='.
    std::string missing(std::string_view key) const {
        std::string text = "no " + field_name(format_, key);
        if (format_ == edi::LogFormat::edi) text += '=';
        return text;
    }
    // Must run before qsos, which tests the times of the QSOs against the period found here.
    void header(const edi::EdiLog& log, LogAnswer& answer, std::size_t said_from);
    void qsos(const edi::EdiLog& log, const crosscheck::ClaimRule& rule);
    void claims(const edi::EdiLog& log, const crosscheck::ClaimRule& rule, const LogAnswer& answer);

    const crosscheck::ContestRules& rules_;
    edi::LogFormat format_;
    Reply& reply_;
    std::optional<crosscheck::Period> period_;
};

// An unusable locator, a missing call or a band that is unknown or outside the contest refuses the
// log, since it could not be scored or ranked. An odd call, section or date is a warning. The
// checks do not stop at the first problem, so the sender can mend them all in one go.
void Judge::header(const edi::EdiLog& log, LogAnswer& answer, std::size_t said_from) {
    const edi::EdiHeader& h = log.header;
    const std::string call = h.value("PCall");
    if (call.empty()) {
        if (!refuse_said(said_from, "--call"))
            say(line_of(log, "PCall"), missing("PCall") + ": whose log this is cannot be told; "
                          "refused: give the station's call and send the log again", true);
    } else if (!could_be_call(text::uppercase(call))) {
        say(line_of(log, "PCall"), field_name(format_, "PCall") + "=" + call +
                                       " is no call a station has; check it and send the log again");
    }
    const std::string locator = h.value("PWWLo");
    if (locator.empty()) {
        if (!refuse_said(said_from, "--locator"))
            say(line_of(log, "PWWLo"), missing("PWWLo") + ": the station's locator is not known; "
                          "refused: give its six-character locator and send the log again", true);
    } else if (!good_home(locator)) {
        say(line_of(log, "PWWLo"), field_name(format_, "PWWLo") + "=" + locator +
                                       " is not a six-character locator, so no QSO can be measured; refused: "
                                       "give the station's locator (IO91WM) and send the log again",
            true);
    }
    const std::string pband = h.value("PBand");
    // Band 0 means that PBand is missing or could not be read as a band; the message tells the two
    // apart by quoting the field when it has text. Rules that list no bands take any known band.
    if (answer.band == 0) {
        say(line_of(log, "PBand"),
            (pband.empty() ? missing("PBand") : "PBand=" + pband) +
                ": the band of this log is not known; refused: give the band (PBand=144 MHz)",
            true);
    } else if (!rules_.bands.empty() &&
               std::none_of(rules_.bands.begin(), rules_.bands.end(),
                            [&](const crosscheck::BandRule& b) { return b.band == answer.band; })) {
        std::string bands;
        for (const crosscheck::BandRule& b : rules_.bands) bands += (bands.empty() ? "" : ", ") + std::to_string(b.band);
        say(line_of(log, "PBand"), "PBand=" + pband + ": " + crosscheck::band_text(answer.band) +
                                       " is no band of this contest (" + bands + " MHz); refused",
            true);
    }
    if (log.several_bands) say(log.line, "the header names more than one band: send one log per band");
    const std::string section = h.value("PSect");
    if (section.empty()) {
        say(log.line, missing("PSect") + ": the log enters no category; give the section");
    } else if (!rules_.categories.empty()) {
        // The section is compared in the form rule_text gives it, not as the log wrote it. A
        // section for check logs counts as known too and draws no warning, but the list offered to
        // the sender below names just the sections of the categories.
        const std::string wanted = crosscheck::rule_text(section);
        const bool known = std::any_of(rules_.categories.begin(), rules_.categories.end(), [&](const crosscheck::Category& c) {
            return std::find(c.sections.begin(), c.sections.end(), wanted) != c.sections.end();
        }) || std::find(rules_.check_sections.begin(), rules_.check_sections.end(), wanted) != rules_.check_sections.end();
        if (!known) {
            std::string names;
            for (const crosscheck::Category& c : rules_.categories)
                for (const std::string& s : c.sections) names += (names.empty() ? "" : ", ") + s;
            say(line_of(log, "PSect"), field_name(format_, "PSect") + "=" + section +
                                           " is no section of this contest: the log enters no category; give one of " +
                                           names);
        }
    }
    // The period: the rules', else the log's own TDate.
    const std::string tdate = h.value("TDate");
    // A log without a TDate has no period of its own. If the rules give none either, period_ stays
    // empty and qsos tests no times.
    const std::optional<crosscheck::Period> own =
        tdate.empty() ? std::nullopt : crosscheck::contest_period(std::vector<std::string_view>{tdate});
    // Assigned anew for each log, so that a period taken from one log's TDate does not carry over
    // to the next log of the file.
    period_ = rules_.matching.period ? rules_.matching.period : own;
    // A period runs from begin up to but not including end, so two that merely touch do not
    // overlap: with a contest of minutes 100 to 200, a log that begins at 200 is warned of and one
    // that begins at 199 is not. The message prints end - 1, the last minute that still counts.
    if (rules_.matching.period && own && (own->end <= period_->begin || own->begin >= period_->end))
        say(line_of(log, "TDate"), field_name(format_, "TDate") + "=" + tdate + " is not the contest's period (" +
                                       edi::edi_when(period_->begin) + " to " + edi::edi_when(period_->end - 1) +
                                       "); check the log is of this contest");
    if (format_ == edi::LogFormat::edi && !log.ended)
        say(log.line, "no [END; line: the file may be cut short; send the whole log");
}

// Goes through the QSOs in the order of the log, which both the dupe rule and the serial numbers
// depend on. What is found here is a warning in each case; one QSO can draw several.
void Judge::qsos(const edi::EdiLog& log, const crosscheck::ClaimRule& rule) {
    crosscheck::CheckSettings settings;
    settings.rule = rule.rule;
    settings.band = edi::edi_band_mhz(log.header.value("PBand"));
    settings.home = text::uppercase(log.header.value("PWWLo"));
    settings.identity = rule.identity;
    // With a bad home locator or an unknown band header has already refused the log. Measuring
    // anyway would repeat that one fault as a problem on QSO after QSO.
    const bool measurable = good_home(settings.home) && settings.band != 0;
    edi::DupeRule dupes(rule.identity);
    const std::string own = edi::station_of(log.header.value("PCall"), rule.identity);
    std::optional<long> last_serial;
    bool first = true;
    for (const edi::EdiQso& qso : log.qsos) {
        // A QSO marked as an error is passed over before it reaches the dupe rule or the serials,
        // so a good QSO with the same station later on is not reported as its repeat.
        if (qso.error) continue;
        if (period_ && qso.good_time) {
            // The dereference relies on good_time having been tested just above; keep the two
            // together.
            const long minute = *edi::edi_minute(qso.date, qso.time);
            if (minute < period_->begin || minute >= period_->end)
                say(qso.line, "the QSO with " + qso.call + " at " + qso.date + " " + qso.time +
                                  " is outside the contest's period (" + edi::edi_when(period_->begin) + " to " +
                                  edi::edi_when(period_->end - 1) + "): it scores 0; check the date and time");
        }
        const std::string call = text::uppercase(qso.call);
        if (!could_be_call(call)) say(qso.line, "the call " + qso.call + " is no call a station has; check it");
        if (!own.empty() && edi::station_of(qso.call, rule.identity) == own)
            say(qso.line, "a QSO with the station's own call, " + qso.call + ": it scores 0; check the call");
        // The tests on the locator form one chain, so a QSO gets at most one problem about it:
        // missing or NIL, then four characters where the rules want six, then one that cannot be
        // measured. Where the rules allow four characters, such a locator goes on to be measured
        // like the others.
        const std::string locator = text::uppercase(qso.locator);
        if (locator.empty() || locator == "NIL") {
            say(qso.line, "the QSO with " + qso.call + " has no locator: it scores 0; give the locator received");
        } else if (locator.size() == 4 && !rules_.four_character_locators) {
            say(qso.line, "the locator " + qso.locator + " of " + qso.call +
                              " has four characters; this contest's rules ask for six: give the six-character "
                              "locator received");
        } else if (measurable) {
            const scoring::Measured m = scoring::measure(settings.rule, settings.band, settings.home, qso.locator);
            if (!m.problem.empty())
                say(qso.line, "the locator " + qso.locator + " of " + qso.call + " cannot be measured (" + m.problem +
                                  "): it scores 0; check it");
        }
        // The rule remembers the stations it has been given, so each QSO must be passed to it
        // once, even one the log already marks as a dupe. A dupe so marked needs no message.
        const edi::RecordStanding standing = dupes.next(qso.call, qso.error, qso.line);
        if (standing.kind == edi::RecordKind::dupe && !qso.dupe)
            say(qso.line, "the QSO with " + qso.call + " repeats line " + std::to_string(standing.first_line) +
                              " and is not marked as a dupe: it scores 0; mark it D or take it out");
        // Serials, numbered per band from 1.
        if (const std::optional<long> serial = whole(qso.sent_serial)) {
            // "001" is read as 1, so leading zeros do not matter. Gaps are not reported: 1, 2, 5
            // passes. In 1, 2, 5, 4, 5 the 4 is reported, and the last 5 is not, since it is set
            // against the 4 before it.
            if (first && *serial != 1)
                say(qso.line, "the first serial sent is " + qso.sent_serial + ", not 001: check the numbering");
            else if (last_serial && *serial <= *last_serial)
                say(qso.line, "the serial sent, " + qso.sent_serial + ", does not rise from " +
                                  std::to_string(*last_serial) + ": check the numbering");
            // Kept even after a problem, so that one slip is said once and not again for the QSOs
            // that follow. A serial that is no whole number leaves both variables as they were.
            last_serial = serial;
            first = false;
        }
    }
}

void Judge::claims(const edi::EdiLog& log, const crosscheck::ClaimRule& rule, const LogAnswer& answer) {
    const crosscheck::LogClaims& c = answer.computed;
    long differ = 0;
    // Points and QSOs are paired by position, so claim_figures must give its points in the order
    // of log.qsos. The second bound keeps the index inside the shorter of the two.
    for (std::size_t n = 0; n < log.qsos.size() && n < c.points.size(); ++n) {
        const edi::EdiQso& qso = log.qsos[n];
        // A QSO that claims nothing is passed over, but a claim with text that could not be read
        // as a number counts as differing and is quoted as it stands.
        if (qso.claimed_text.empty() || (qso.claimed && *qso.claimed == c.points[n])) continue;
        // The count goes on past the limit while the messages stop: with 23 differing QSOs, 20 are
        // named and the closing line says 3 more.
        if (++differ <= named_points)
            say(qso.line, "QSO points " + qso.claimed_text + " claimed for " + qso.call + ", " +
                              std::to_string(c.points[n]) + " by the contest's rule");
    }
    if (differ > named_points)
        say(log.line, "and " + std::to_string(differ - named_points) + " more QSOs whose claimed points differ");
    // Claims are compared as text with the computed value, so a field such as CQSOs, which holds
    // two numbers, needs no parsing. A field the log leaves out is no problem.
    const auto compare = [&](const char* key, const std::string& computed, const std::string& hint) {
        const std::string claimed = log.header.value(key);
        if (claimed.empty() || claimed == computed) return;
        say(line_of(log, key), field_name(format_, key) + "=" + claimed + ", " + computed +
                                   " by the contest's rule" + hint);
    };
    // The QSO count and the multiplier, joined by a semicolon: 57 scoring QSOs with a multiplier
    // of 1 give "57;1".
    const std::string qsos = std::to_string(c.qsos) + ";" + std::to_string(c.multiplier);
    compare("CQSOs", qsos, "");
    compare("CQSOP", std::to_string(c.qso_points), "");
    // Where the score claimed is that of another rule, say which.
    std::string formula;
    // The search runs just for a claim that is a number and wrong. A right claim, or one that
    // cannot be read, leaves the hint empty.
    if (const std::optional<long> claimed = whole(log.header.value("CToSc")); claimed && *claimed != c.score) {
        struct Other {
            scoring::Rule rule;
            crosscheck::Scoring scoring;
            bool multiplied;
            const char* name;
        };
        static constexpr Other others[] = {
            {scoring::Rule::iaru, crosscheck::Scoring::points, false, "the iaru rule's points without the band's multiplier"},
            {scoring::Rule::km, crosscheck::Scoring::points, true, "one point per km"},
            {scoring::Rule::rsgb, crosscheck::Scoring::points, true, "the RSGB distance bands"},
            {scoring::Rule::iaru, crosscheck::Scoring::squares_times, true, "the points times the large squares"},
            {scoring::Rule::iaru, crosscheck::Scoring::square_bonus, true, "the points with a bonus per large square"},
        };
        // The first row that gives the claimed score is the one named, so the order of the table
        // decides where two rows come to the same figure.
        for (const Other& o : others) {
            // Starts from a copy of the contest's rule, so whatever the row does not replace, such
            // as the identity of calls, stays as the contest has it. The log's figures are then
            // worked out afresh for each row tried.
            crosscheck::ClaimRule other = rule;
            other.rule = o.rule;
            other.scoring = o.scoring;
            if (!o.multiplied) other.multiplier = 1;
            // The RSGB rule is tried just on a band that known_band accepts; on others the row is
            // left out and the search goes on.
            if (o.rule == scoring::Rule::rsgb && !scoring::known_band(answer.band)) continue;
            if (crosscheck::claim_figures(other, log).score == *claimed) {
                formula = ": the claim is " + std::string(o.name);
                break;
            }
        }
    }
    compare("CToSc", std::to_string(c.score), formula);
    compare("CODXC", c.odx, "");
}

// Runs the steps in the order they need: the reader's problems first, for header to find among
// them; the figures before claims, which compares against them; header before qsos, for the
// period.
void Judge::log(const edi::EdiLog& log) {
    // Taken before the reader's problems are copied in, so that the range from here on includes
    // them.
    const std::size_t said_from = reply_.problems.size();
    for (const edi::EdiProblem& p : log.problems) say(p.line, p.text);
    if (log.unsaid > 0) say(log.line, "and " + std::to_string(log.unsaid) + " more problems in its lines");
    // The reference stays valid through this call because the steps below add to the problems and
    // not to the logs; adding another answer in between could move the vector's elements and leave
    // it dangling.
    LogAnswer& answer = reply_.logs.emplace_back();
    answer.call = log.header.value("PCall");
    answer.section = log.header.value("PSect");
    answer.band = edi::edi_band_mhz(log.header.value("PBand"));
    answer.qsos = static_cast<long>(log.qsos.size());
    answer.claimed = log.header.value("CToSc");
    answer.program = log.header.value("SProg");
    const crosscheck::ClaimRule rule = crosscheck::claim_rule(rules_, answer.band);
    answer.computed = crosscheck::claim_figures(rule, log);
    header(log, answer, said_from);
    qsos(log, rule);
    claims(log, rule, answer);
}

// A Cabrillo file of several bands claims one score for them all: it is
// set against the sum of the bands' scores by the contest's rule.
void whole_file_claim(const std::vector<edi::EdiLog>& logs, Reply& reply) {
    // With one log its own claim has already been compared. The sizes must match because the sum
    // is taken over the answers and needs one for each log.
    if (logs.size() < 2 || logs.size() != reply.logs.size()) return;
    const edi::EdiField* field = logs.front().header.find("CLAIMED-SCORE");
    if (!field) return;
    long sum = 0;
    std::string parts;
    for (const LogAnswer& answer : reply.logs) {
        sum += answer.computed.score;
        parts.append(parts.empty() ? "" : " + ").append(crosscheck::band_text(answer.band)).append(" ");
        parts.append(std::to_string(answer.computed.score));
    }
    // Bands scoring 1200 and 800 sum to 2000, and a claim of 2000 ends here without a message. A
    // claim that is not a whole number goes on to be reported, as a warning.
    if (const std::optional<long> claimed = whole(field->value); claimed && *claimed == sum) return;
    std::string what = "CLAIMED-SCORE: ";
    what.append(field->value).append(", ").append(std::to_string(sum));
    what.append(" by the contest's rule, the sum of the bands' scores (").append(parts).append(")");
    reply.problems.push_back({field->line > 0 ? field->line : logs.front().line, what, false});
}

}  // namespace

const char* verdict_name(Verdict verdict) {
    switch (verdict) {
    case Verdict::accepted: return "accepted";
    case Verdict::warnings: return "accepted with warnings";
    // Refused leaves the switch for the return below it, which also serves a value that is none of
    // the three; the function thus has a result on every path.
    case Verdict::refused: break;
    }
    return "refused";
}

int verdict_status(Verdict verdict) {
    return verdict == Verdict::accepted ? 0 : verdict == Verdict::warnings ? 1 : 2;
}

// Turns seconds since 1970 into minutes since the start of 2000, rounded down on both sides of it.
// Plain division rounds towards zero and would put the second before 2000 into minute 0; here -1
// gives -1, -60 gives -1 and -61 gives -2.
long minute_of(long long seconds) {
    constexpr long long from_1970_to_2000 = 946684800;
    const long long since = seconds - from_1970_to_2000;
    return static_cast<long>(since >= 0 ? since / 60 : -((-since + 59) / 60));
}

// The arrival time, where given, must be in the same minutes as the deadlines of the rules, as it
// is compared with them directly. Without it no log is late.
Reply judge(const crosscheck::ContestRules& rules, const std::string& file, edi::LogFormat format,
            const std::vector<edi::EdiLog>& logs, const std::string& not_read, std::optional<long> received) {
    Reply reply;
    reply.file = file;
    reply.format = format;
    if (logs.empty()) {
        reply.problems.push_back(
            {0, (not_read.empty() ? std::string("holds no log of a known format (EDI, ADIF or Cabrillo)") : not_read) +
                    "; refused: send the log as EDI, ADIF or Cabrillo text",
             true});
        reply.verdict = Verdict::refused;
        return reply;
    }
    Judge judge(rules, format, reply);
    for (const edi::EdiLog& log : logs) judge.log(log);
    // Needs the computed score of all the logs, so it comes after the loop.
    whole_file_claim(logs, reply);
    // Late logs, as Region 1 rules treat them.
    if (received && rules.refused_from && *received >= *rules.refused_from) {
        // This deadline is tested before the one for check logs, so a log past both is refused and
        // not also called a check log. The deadline's own minute is already late.
        reply.problems.push_back({0, "received " + edi::edi_when(*received) + ", after the last deadline (" +
                                         edi::edi_when(*rules.refused_from) + "): refused",
                                  true});
    } else if (received && rules.check_log_from && *received >= *rules.check_log_from) {
        // The problem added below does not refuse, but it makes the verdict at least a warning, so
        // a late log is not answered as plainly accepted.
        reply.check_log = true;
        reply.problems.push_back({0, "received " + edi::edi_when(*received) + ", after the deadline (" +
                                         edi::edi_when(*rules.check_log_from) +
                                         "): accepted as a check log, checked but not ranked",
                                  false});
    }
    std::stable_sort(reply.problems.begin(), reply.problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    // Worked out last, once all the problems are in: a single refusing one refuses the whole file,
    // even if its other logs are good.
    const bool refused = std::any_of(reply.problems.begin(), reply.problems.end(), [](const Problem& p) { return p.refuses; });
    reply.verdict = refused ? Verdict::refused : reply.problems.empty() ? Verdict::accepted : Verdict::warnings;
    return reply;
}

// Names and values from the sender pass through text::printable before they are written, as the
// reply may be shown on a terminal. Numbers and the fixed words need no such step.
std::string reply_text(const Reply& reply) {
    std::string out = text::printable(reply.file) + ": " + verdict_name(reply.verdict);
    if (reply.format != edi::LogFormat::none) out += std::string(" (") + edi::format_name(reply.format) + ")";
    out += "\n";
    for (const LogAnswer& log : reply.logs) {
        out += "  " + text::printable(log.call.empty() ? "(no call)" : log.call) + ", " +
               (log.band ? crosscheck::band_text(log.band) : std::string("no band")) + ", " +
               text::printable(log.section.empty() ? "(no section)" : log.section) + ": " + std::to_string(log.qsos) +
               " QSOs, " + std::to_string(log.computed.qsos) + " scoring, score claimed " +
               text::printable(log.claimed.empty() ? "(none)" : log.claimed) + ", computed " +
               std::to_string(log.computed.score);
        if (!log.program.empty()) out.append(", logger ").append(text::printable(log.program));
        out += "\n";
    }
    for (const Problem& p : reply.problems) {
        out.append(text::printable(reply.file));
        if (p.line > 0) out.append(":").append(std::to_string(p.line));
        out.append(": ").append(text::printable(p.text)).append("\n");
    }
    return out;
}

std::string json_string(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        if (c == '\n') {
            out += "\\n";
        } else if (!text::is_printable(c)) {
            // Once the JSON is decoded the reader sees the four characters \x07 for a byte 7, as
            // in the plain reply, and not the byte itself.
            out += "\\\\x";  // the \xHH of every message, its backslash escaped
            std::string hex;
            // The cast matters where char is signed: a byte above 127 would otherwise be passed on
            // as a negative number.
            text::append_hex(hex, static_cast<unsigned char>(c));
            out += hex;
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out + "\"";
}

// Builds the JSON by hand, so any text that comes from the log or the file name has to go through
// json_string to keep the quoting whole.
std::string reply_json(const Reply& reply) {
    std::string out = "{\"file\": " + json_string(reply.file) + ", \"verdict\": " + json_string(verdict_name(reply.verdict)) +
                      ", \"status\": " + std::to_string(verdict_status(reply.verdict)) +
                      ", \"format\": " + json_string(edi::format_name(reply.format)) + ",\n \"logs\": [";
    for (std::size_t n = 0; n < reply.logs.size(); ++n) {
        const LogAnswer& log = reply.logs[n];
        // The comma is written before each item but the first, so none is left hanging at the end
        // and an empty list comes out as []. The claimed score is a string, as the log may hold
        // something that is no number; the computed one is a bare number.
        out += std::string(n ? ",\n  " : "\n  ") + "{\"call\": " + json_string(log.call) +
               ", \"band\": " + std::to_string(log.band) + ", \"section\": " + json_string(log.section) +
               ", \"qsos\": " + std::to_string(log.qsos) + ", \"scoring\": " + std::to_string(log.computed.qsos) +
               ", \"claimed\": " + json_string(log.claimed) + ", \"computed\": " + std::to_string(log.computed.score) +
               ", \"odx\": " + json_string(log.computed.odx) + ", \"program\": " + json_string(log.program) + "}";
    }
    out += "],\n \"problems\": [";
    for (std::size_t n = 0; n < reply.problems.size(); ++n) {
        const Problem& p = reply.problems[n];
        out += std::string(n ? ",\n  " : "\n  ") + "{\"line\": " + std::to_string(p.line) +
               ", \"text\": " + json_string(p.text) + ", \"refuses\": " + (p.refuses ? "true" : "false") + "}";
    }
    // The whole plain reply goes in as one string, its line ends written as \n, so a program can
    // pass the text on without building it from the fields.
    out += "],\n \"reply\": " + json_string(reply_text(reply)) + "}\n";
    return out;
}

}  // namespace qrb::intake
