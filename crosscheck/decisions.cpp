// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/decisions.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include <toml++/toml.h>

#include "crosscheck/rules.h"
#include "crosscheck/tomlfile.h"
#include "edi/edireader.h"
#include "scoring/locator.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::crosscheck {

namespace {

// A decision's minutes of shift: a clock set a week wrong is the most a
// manager has reason to forgive.
constexpr long most_shift = 7L * 24 * 60;

// Thrown by the readers and checks below to give up on the first fault. It carries only the place
// and the words; decisions_of_text and Adjudication::find catch it and add the file's name, so the
// helpers need not be given it.
struct Refusal {
    FilePlace at;
    std::string what;
};

FilePlace place_of(const toml::source_position& at) { return {static_cast<long>(at.line), static_cast<long>(at.column)}; }

// Blames the place where a node begins. A key is no node, so code that blames a key throws its
// Refusal directly. As this never returns, text_of and action_of can end on it without a value.
template <typename Node>
[[noreturn]] void refuse(const Node& node, std::string what) {
    throw Refusal{place_of(node.source().begin), std::move(what)};
}

std::string text_of(const toml::node& node) {
    if (const auto* s = node.as_string()) return s->get();
    refuse(node, "expected a text in double quotes");
}

// A date and time, taken as UTC unless it gives an offset.
long minute_of(const toml::node& node) {
    // Null for a date alone or a time alone as well as for other types: both halves are needed to
    // get a minute.
    const auto* t = node.as_date_time();
    if (!t) refuse(node, "expected a date and time such as 2026-09-05T14:00:00Z");
    const toml::date_time& dt = t->get();
    // Seconds are refused, not dropped: qso_named compares whole minutes for equality.
    if (dt.time.second != 0 || dt.time.nanosecond != 0) refuse(node, "a log's times are whole minutes");
    const std::optional<long> minute = utc_minute(dt.date, dt.time, dt.offset ? dt.offset->minutes : 0);
    if (!minute) refuse(node, "a time falls within the years 2000 to 2099");
    return *minute;
}

Action action_of(const toml::node& node) {
    const std::string name = text_of(node);
    // Matching against action_name keeps the words read here and the words printed the same. A new
    // action has to be added to this list and to the refusal's text below, as well as to the
    // switches on Action.
    for (const Action action : {Action::reinstate, Action::void_qso, Action::shift_time, Action::swap_serials,
                                Action::check_log, Action::disqualify})
        if (name == action_name(action)) return action;
    refuse(node, "expected one of 'reinstate', 'void', 'shift-time', 'swap-serials', 'check-log', 'disqualify'");
}

int band_of(const toml::node& node) {
    std::string text;
    // A band may be written 144 or "144": both become the same text, so that edi_band_mhz alone
    // decides which bands exist. It gives 0 for one it does not know.
    if (const auto* n = node.as_integer())
        text = std::to_string(n->get());
    else if (const auto* s = node.as_string())
        text = s->get();
    else
        refuse(node, "expected a band, such as \"144\"");
    const int band = edi::edi_band_mhz(text);
    if (band == 0) refuse(node, "band '" + text + "' is no band qrbtally knows (give MHz, such as 144 or 1296)");
    return band;
}

// Splits the actions in two: those on one QSO, which must name it and act on its verdict in
// settle, and those on a whole log, which must not name one.
bool on_qso(Action action) { return action == Action::reinstate || action == Action::void_qso; }

// Reads one [[decision]] table in two passes: the loop checks each value by itself, whatever the
// order of the keys, and the tests after it check which keys go together. The node pointers tell
// whether a key was given (null when not) and where to point a refusal.
Decision decision_of(const toml::table& table) {
    Decision d;
    d.at = place_of(table.source().begin);
    const toml::node* action = nullptr;
    const toml::node* minutes = nullptr;
    const toml::node* from = nullptr;
    const toml::node* time = nullptr;
    const toml::node* qso = nullptr;
    const toml::node* line = nullptr;
    bool call = false, band = false, reason = false;
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        if (name == "call") {
            d.call = text_of(node);
            // The place of the call is kept apart from the table's, for find to point at when no
            // log matches.
            d.log_at = place_of(key.source().begin);
            // The call stays as written, for messages; only the test for emptiness goes through
            // rule_text, as for the reason below.
            call = !rule_text(d.call).empty();
            if (!call) refuse(node, "an empty call");
        } else if (name == "band") {
            d.band = band_of(node);
            band = true;
        } else if (name == "line") {
            const auto* n = node.as_integer();
            // Checked on the 64-bit value before the cast: up to 1,073,741,824, which fits a long
            // of 32 bits and the 32-bit line of a CheckQso.
            if (!n || n->get() < 1 || n->get() > (1L << 30)) refuse(node, "expected the line of a QSO in its log");
            d.qso_line = static_cast<long>(n->get());
            line = &node;
        } else if (name == "time") {
            d.qso_minute = minute_of(node);
            time = &node;
        } else if (name == "qso") {
            // Unlike d.call, kept in its rule_text form, because qso_named compares it with
            // rule_text of each logged call.
            d.qso_call = rule_text(text_of(node));
            if (d.qso_call.empty()) refuse(node, "an empty call");
            qso = &node;
        } else if (name == "action") {
            d.action = action_of(node);
            action = &node;
        } else if (name == "reason") {
            d.reason = text_of(node);
            reason = !rule_text(d.reason).empty();
            if (!reason) refuse(node, "a decision's reason is what the entrant reads: it cannot be empty");
        } else if (name == "minutes") {
            const auto* n = node.as_integer();
            // Zero would change nothing. The limit is 7 * 24 * 60 = 10,080 minutes either way.
            if (!n || n->get() == 0 || n->get() < -most_shift || n->get() > most_shift)
                refuse(node, "expected a whole number of minutes, not 0, from -" + std::to_string(most_shift) +
                                 " to " + std::to_string(most_shift));
            d.minutes = static_cast<long>(n->get());
            minutes = &node;
        } else if (name == "from") {
            d.from = minute_of(node);
            from = &node;
        } else {
            // An unknown key stops the reading, so a misspelt optional key such as from cannot be
            // passed over and the decision applied more widely than written.
            throw Refusal{place_of(key.source().begin),
                          "unknown key '" + std::string(name) +
                              "' (known here: action, band, call, from, line, minutes, qso, reason, time)"};
        }
    }
    // Tested before anything else, since the tests below read d.action. A missing key has no place
    // of its own, so the table's is given.
    if (!action) refuse(table, "a decision needs its action");
    if (!call || !band) refuse(table, "a decision names its log: call and band");
    if (!reason) refuse(table, "a decision needs its reason, which the entrant reads");
    if (on_qso(d.action)) {
        // Either line alone or time and qso together: line with just one of the other two is
        // refused here, and time without qso, or qso without time, by the next test.
        if (line && (time || qso)) refuse(*line, "a QSO is named by its line, or by time and qso, not both");
        if (!line && !(time && qso)) refuse(table, "a QSO is named by its line, or by time and qso");
        // Past the tests above exactly one of line and time is set, so qso_at has one source.
        // qso_named points there when the log has no such QSO.
        if (line) d.qso_at = place_of(line->source().begin);
        if (time) d.qso_at = place_of(time->source().begin);
    } else if (line || time || qso) {
        refuse(line ? *line : time ? *time : *qso, "a " + std::string(action_name(d.action)) + " decision is on a whole log: it names no QSO");
    }
    // Only minutes is required: without from, the whole log is shifted.
    if (d.action == Action::shift_time) {
        if (!minutes) refuse(table, "a shift-time decision needs its minutes");
    } else if (minutes || from) {
        refuse(minutes ? *minutes : *from, "only a shift-time decision has minutes and from");
    }
    if (from && !d.from) refuse(*from, "expected a date and time");
    return d;
}

std::string log_name(const ContestLog& log) { return log.station.call + " " + band_text(log.station.band); }

std::string place_text(const FilePlace& at) { return std::to_string(at.line) + ":" + std::to_string(at.column); }

// The QSO a decision names in the log, or a refusal.
std::size_t qso_named(const Decision& d, const ContestLog& log) {
    const std::vector<CheckQso>& qsos = log.station.qsos;
    std::vector<std::size_t> found;
    for (std::size_t q = 0; q < qsos.size(); ++q) {
        const CheckQso& qso = qsos[q];
        // By line when one is given, else by minute and call together. A record without a good
        // time has no minute and so never equals the decision's, which is set whenever no line is.
        const bool named = d.qso_line ? qso.line == *d.qso_line
                                      : qso.minute == d.qso_minute && rule_text(qso.call()) == d.qso_call;
        if (named) found.push_back(q);
    }
    // Only a single match is accepted. Picking one of several would let the decision fall on a QSO
    // the manager did not mean.
    if (found.size() == 1) return found.front();
    std::string what = log_name(log) + "'s log holds ";
    if (found.empty()) {
        what += d.qso_line ? "no QSO at line " + std::to_string(*d.qso_line)
                           : "no QSO with " + d.qso_call + " at that time";
        // The first and last lines are a hint for a manager who counted QSOs and not the lines of
        // the file.
        if (!qsos.empty())
            what += " (its QSOs are at lines " + std::to_string(qsos.front().line) + " to " +
                    std::to_string(qsos.back().line) + ")";
    } else {
        // Gives the full count but only the first two lines: three matches read "3 QSOs with ..."
        // and name two of them.
        what += std::to_string(found.size()) + " QSOs with " + d.qso_call + " at that time (lines " +
                std::to_string(qsos[found[0]].line) + " and " + std::to_string(qsos[found[1]].line) +
                "): name it by its line";
    }
    throw Refusal{d.qso_at, what};
}

// Two decisions that cannot both stand on one log or QSO: any two on one
// QSO; two of one action on one log; a disqualification with any other.
bool clash(const Decision& a, const Decision& b, bool same_qso) {
    // The caller passes only decisions on the same log. A QSO decision and a log decision get past
    // this test and have different actions, so a reinstate can stand beside a shift-time, but not
    // beside a disqualification.
    if (on_qso(a.action) && on_qso(b.action)) return same_qso;
    if (a.action == Action::disqualify || b.action == Action::disqualify) return true;
    return a.action == b.action;
}

// to_string writes the minus itself, so only the plus is added: 60 gives "+60 minutes", -60 gives
// "-60 minutes".
std::string minutes_text(long minutes) { return (minutes > 0 ? "+" : "") + std::to_string(minutes) + " minutes"; }

}  // namespace

// These words are also what action_of accepts in the file, so changing one makes existing
// decisions files unreadable.
const char* action_name(Action action) {
    switch (action) {
    case Action::reinstate: return "reinstate";
    case Action::void_qso: return "void";
    case Action::shift_time: return "shift-time";
    case Action::swap_serials: return "swap-serials";
    case Action::check_log: return "check-log";
    case Action::disqualify: return "disqualify";
    }
    return "";
}

// One wording for the notes of the run, the log's own list and the verdicts. A shift of -60
// minutes without from and with the reason "clock wrong" gives "manager's decision: times read -60
// minutes (clock wrong)".
std::string decision_note(const Decision& d) {
    std::string what;
    switch (d.action) {
    case Action::reinstate: what = "reinstated"; break;
    case Action::void_qso: what = "void, 0 points"; break;
    case Action::shift_time:
        what = "times read " + minutes_text(d.minutes) +
               (d.from ? " from " + edi::edi_when(*d.from).substr(0, 13) + " UTC on" : std::string());
        break;
    case Action::swap_serials: what = "serial columns read swapped"; break;
    case Action::check_log: what = "a check log"; break;
    case Action::disqualify: what = "disqualified"; break;
    }
    return "manager's decision: " + what + " (" + d.reason + ")";
}

std::optional<std::vector<Decision>> read_decisions(const std::string& path, std::string& problem,
                                                    std::FILE* standard_input) {
    // problem goes both to the reading of the file and, by reference, to the parsing of its text,
    // so the caller finds either failure in the one string.
    return read_manager_file(path, standard_input, "decisions file", problem,
                             [&](std::string_view text, const std::string& name) {
                                 return decisions_of_text(text, name, problem);
                             });
}

std::optional<std::vector<Decision>> decisions_of_text(std::string_view text, const std::string& path,
                                                       std::string& problem) {
    // Asked before toml::parse sees the text, so that a file nested too deep is refused before the
    // parser descends into it.
    if (std::optional<std::string> deep = nested_too_deep(text, path, "decisions file")) {
        problem = std::move(*deep);
        return std::nullopt;
    }
    // A text with no [[decision]] tables gives an empty list, which is no failure; nullopt means
    // problem has been set. One bad table refuses the whole file.
    std::vector<Decision> decisions;
    try {
        const toml::table top = toml::parse(text, path);
        for (const auto& [key, node] : top) {
            // Null for a wrong key and also for a decision that is no array; the key is tested
            // first so that each gets its own message.
            const toml::array* list = key.str() == "decision" ? node.as_array() : nullptr;
            if (key.str() != "decision")
                throw Refusal{place_of(key.source().begin),
                              "unknown key '" + std::string(key.str()) + "' (a decisions file holds [[decision]] tables)"};
            if (!list) refuse(node, "expected [[decision]] tables");
            for (const toml::node& item : *list) {
                // An array may hold plain values too, as in decision = [1, 2].
                const toml::table* table = item.as_table();
                if (!table) refuse(item, "expected a [[decision]] table");
                decisions.push_back(decision_of(*table));
            }
        }
    } catch (const toml::parse_error& error) {
        problem = placed(path, error.source().begin, error.description());
        return std::nullopt;
    } catch (const Refusal& refused) {
        problem = placed(path, {static_cast<toml::source_index>(refused.at.line),
                                static_cast<toml::source_index>(refused.at.column)}, refused.what);
        return std::nullopt;
    }
    // toml++ gives the tables in the file's order.
    return decisions;
}

// Ties each decision to its log, and to its QSO when it names one, before anything is changed, so
// times and lines are matched as the logs hold them at this point. Two indexes come out: targets_
// by log and log_of_ by decision. Any decision without a place, or at odds with an earlier one,
// fails the whole set.
std::optional<Adjudication> Adjudication::find(std::string file, std::vector<Decision> decisions,
                                               const std::vector<ContestLog>& logs, edi::CallIdentity identity,
                                               std::string& problem) {
    Adjudication found;
    found.file_ = std::move(file);
    found.targets_.resize(logs.size());
    std::map<std::pair<int, std::string>, std::size_t> stations;  // (band, station) -> its log
    // emplace keeps the first log when two share a band and station.
    for (std::size_t l = 0; l < logs.size(); ++l)
        stations.emplace(std::make_pair(logs[l].station.band, edi::station_of(logs[l].station.call, identity)), l);
    try {
        for (std::size_t n = 0; n < decisions.size(); ++n) {
            const Decision& d = decisions[n];
            // Looked up by the identity rule, like the map's keys, so the call in the file need
            // not be spelt as in the log.
            const auto log = stations.find({d.band, edi::station_of(d.call, identity)});
            if (log == stations.end())
                throw Refusal{d.log_at, "no log of " + d.call + " on " + band_text(d.band) +
                                            " is checked in this run: the decision names no log"};
            Target target{n, std::nullopt};
            if (on_qso(d.action)) target.qso = qso_named(d, logs[log->second]);
            // Only earlier decisions on this log are compared, so the later of a clashing pair is
            // blamed. For two whole-log decisions both qso are empty and compare equal; clash does
            // not look at that, and the message tests target.qso first.
            for (const Target& other : found.targets_[log->second]) {
                const Decision& o = decisions[other.decision];
                if (!clash(o, d, other.qso == target.qso)) continue;
                const bool repeat = o.action == d.action;
                throw Refusal{d.at, std::string(repeat ? "repeats" : "contradicts") + " the decision at " +
                                        place_text(o.at) + " (" + action_name(o.action) + ") on " +
                                        (target.qso && other.qso == target.qso
                                             ? "the same QSO"
                                             : "the log of " + log_name(logs[log->second]))};
            }
            found.targets_[log->second].push_back(target);
            // One entry per decision, in order: apply_to_logs relies on log_of_[n] belonging to
            // decisions_[n].
            found.log_of_.push_back(log->second);
        }
    } catch (const Refusal& refused) {
        problem = placed(found.file_, {static_cast<toml::source_index>(refused.at.line),
                                       static_cast<toml::source_index>(refused.at.column)},
                         refused.what);
        return std::nullopt;
    }
    // Moved only now, because the loop holds references into the list.
    found.decisions_ = std::move(decisions);
    return found;
}

// Does the part that must come before the cross-check: it changes how logs are read and removes
// the disqualified. logs must be the list find was given, in the same order. Call it once: a
// second call would swap and shift again, and log_of_ keeps the old places once logs have gone.
void Adjudication::apply_to_logs(std::vector<ContestLog>& logs, Notes& notes, std::vector<LeftOut>* left_out) {
    // Logs are only marked here and removed after the loop, as log_of_ would otherwise point at
    // the wrong ones halfway.
    std::vector<bool> kept(logs.size(), true);
    for (std::size_t n = 0; n < decisions_.size(); ++n) {
        const Decision& d = decisions_[n];
        ContestLog& log = logs[log_of_[n]];
        StationLog& station = log.station;
        std::string said = log_name(log);
        if (on_qso(d.action)) {
            const auto& targets = targets_[log_of_[n]];
            // find gave each decision its target in this very list, with a QSO for these actions,
            // so the search succeeds and target->qso is set.
            const auto target = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.decision == n; });
            said += " line " + std::to_string(station.qsos[*target->qso].line);
        } else {
            // Only whole-log decisions go into the log's list; one on a QSO is told in that QSO's
            // verdict by settle.
            log.decisions.push_back(decision_note(d));
        }
        notes.advise(file_, d.at.line, said + ": " + decision_note(d));
        switch (d.action) {
        case Action::swap_serials:
            for (CheckQso& qso : station.qsos) {
                QsoTexts texts = qso.texts();
                std::swap(texts.sent_serial, texts.received_serial);
                // The texts are packed together, so a swap needs a new record. texts holds views
                // into the old one, which is replaced only after the new one has been built from
                // them.
                qso = CheckQso(qso.line, qso.minute, texts, qso.error);
            }
            // The manager has already fixed the reading; a profile could otherwise correct the
            // same log a second time.
            station.profiled = false;
            break;
        case Action::shift_time:
            // from is compared with the time as logged. With -60 minutes from 14:00, a QSO at
            // 14:30 becomes 13:30 and one at 13:59 stays; a record without a time is left alone.
            for (CheckQso& qso : station.qsos)
                if (qso.minute && (!d.from || *qso.minute >= *d.from))
                    // A week at most either way: within the 32 bits a minute is kept in.
                    *qso.minute = static_cast<std::int32_t>(*qso.minute + d.minutes);
            station.profiled = false;
            break;
        case Action::check_log: log.check_log = true; break;
        case Action::disqualify:
            // left_out may be null: the log is then removed without being listed.
            if (kept[log_of_[n]] && left_out)
                left_out->push_back({station.call, station.locator, log.section, station.band,
                                     d.reason.empty() ? "a decision of the manager" : d.reason});
            kept[log_of_[n]] = false;
            break;
        // Nothing to do yet: these act on a verdict, which exists only after the check.
        case Action::reinstate:
        case Action::void_qso: break;
        }
    }
    // The disqualified logs go, as the rules' [disqualified] calls do; the
    // decisions on the others follow their logs to their new places.
    std::vector<ContestLog> left;
    // Rebuilt in step with the logs, since settle finds its targets by the log's place. When log 1
    // of 0, 1, 2 goes, the old log 2 and its targets both move to place 1.
    std::vector<std::vector<Target>> targets;
    left.reserve(logs.size());
    for (std::size_t l = 0; l < logs.size(); ++l) {
        if (!kept[l]) continue;
        left.push_back(std::move(logs[l]));
        targets.push_back(std::move(targets_[l]));
    }
    logs = std::move(left);
    targets_ = std::move(targets);
}

// Runs after judging, with l the log's place after apply_to_logs and verdicts matching
// station.qsos one for one. It writes only to the verdicts it is given.
void Adjudication::settle(std::size_t l, const StationLog& station, scoring::Rule rule,
                          std::vector<Verdict>& verdicts) const {
    // Without targets for this log, as when no decisions were found at all, the verdicts stay as
    // judged.
    if (l >= targets_.size()) return;
    const std::string home = text::uppercase(station.locator);
    for (const Target& target : targets_[l]) {
        const Decision& d = decisions_[target.decision];
        const std::string note = decision_note(d);
        if (!target.qso) {
            // On the whole log: said on each QSO it changed the reading of.
            for (std::size_t q = 0; q < verdicts.size(); ++q) {
                const CheckQso& qso = station.qsos[q];
                const bool touched = d.action == Action::swap_serials ||
                                     (d.action == Action::shift_time && qso.minute &&
                                      (!d.from || *qso.minute - d.minutes >= *d.from));
                if (touched) verdicts[q].add_note(note);
            }
            // A whole-log decision adds at most a note: its effect on status and points came
            // through the judging of the changed log.
            continue;
        }
        const std::size_t q = *target.qso;
        Verdict& verdict = verdicts[q];
        verdict.decided = d.action == Action::void_qso ? Verdict::Decided::voided : Verdict::Decided::reinstated;
        // The checker's status and points are saved before the lines below overwrite them, so that
        // the entrant's page can show both.
        verdict.found = static_cast<std::uint8_t>(verdict.status);
        verdict.found_points = static_cast<std::int32_t>(verdict.points);
        // Each put_first goes before what is there, so the note is built from its end. A voided
        // QSO that had 120 points reads "manager's decision: void, 0 points (reason); the check
        // found confirmed, 120 points: " and then the old note, if any.
        verdict.put_first(std::string("the check found ") + status_name(verdict.status) + ", " +
                              std::to_string(verdict.points) + " points",
                          ": ");
        if (d.action == Action::void_qso) {
            // The status stays the checker's, even confirmed; decided and the points show that the
            // QSO was voided.
            verdict.points = 0;
        } else {
            verdict.status = QsoStatus::confirmed;
            // Points are worked out anew, as the checker's may be those of a status that costs the
            // QSO. They stay 0 when no distance can be measured, though the QSO counts as
            // confirmed.
            verdict.points = 0;
            const CheckQso& qso = station.qsos[q];
            // first_bad_place gives 0 for a well-formed locator. Without a good one of six
            // characters there is nowhere to measure from.
            if (home.size() != 6 || scoring::first_bad_place(home) != 0) {
                verdict.put_first("no six-character PWWLo in this log to measure from");
            } else {
                // Measured to the locator this log holds for the QSO, not to the other station's
                // PWWLo.
                const scoring::Measured m = scoring::measure(rule, station.band, home, qso.locator());
                if (m.problem.empty()) {
                    verdict.km = static_cast<std::int32_t>(m.km);
                    verdict.points = m.points;
                } else {
                    // The reason for the 0 points goes into the note, and km keeps what the
                    // checker gave it.
                    verdict.put_first(m.problem);
                }
            }
        }
        // Put in last so that the note opens with the decision.
        verdict.put_first(note);
        // Listed in the UBN report whatever its status: the entrant sees why.
        verdict.remarked = true;
    }
}

}  // namespace qrb::crosscheck
