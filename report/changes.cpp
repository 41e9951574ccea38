// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/changes.h"

#include <set>

#include "edi/editime.h"
#include "report/escape.h"
#include "report/page.h"
#include "report/standings.h"
#include "text/ascii.h"

namespace qrb::report {

namespace {

// The logs of a state by station (band and station under the identity rule).
std::map<std::string, const RunEntrant*> by_station(const RunState& state, edi::CallIdentity identity) {
    // The values point into state.entrants, so the state must outlive this map. Should two logs
    // share a band and station, emplace() keeps the first one met.
    std::map<std::string, const RunEntrant*> stations;
    for (const auto& [key, e] : state.entrants)
        stations.emplace(std::to_string(e.band) + " " + edi::station_of(e.call, identity), &e);
    return stations;
}

const RunEntrant* find(const std::map<std::string, const RunEntrant*>& stations, const std::string& key) {
    // Looked up with find() because the map is const and a missing station must come back as null,
    // which Causes::of() reads as "no log from them".
    const auto found = stations.find(key);
    return found == stations.end() ? nullptr : found->second;
}

// Why a QSO of the log moved, most direct cause first.
struct Causes {
    const RunEntrant* before;
    const RunEntrant* after;
    const std::map<std::string, const RunEntrant*>& stations_before;
    const std::map<std::string, const RunEntrant*>& stations_after;
    bool rules_changed;
    edi::CallIdentity identity;

    // The first test that holds gives the reason, so their order is the ranking. Once before is
    // known to be set, after is read without a test: changes_between() asks only about QSOs of a
    // log that is in the later run.
    std::string of(const QsoChange& change) const {
        if (!before) return "a new log";
        if (!change.before) return "new in this log, sent again";
        if (!change.after) return "no longer in this log, sent again";
        if (change.before->decided != change.after->decided) return "a decision of the manager";
        if (before->digest != after->digest) return "this log changed: sent again, or read otherwise by a decision";
        // The other station is looked up on this log's own band, with the key built exactly as
        // by_station() builds it; a different format here would find no log at all.
        const std::string station = std::to_string(after->band) + " " + edi::station_of(change.after->call, identity);
        const RunEntrant* them_before = find(stations_before, station);
        const RunEntrant* them_after = find(stations_after, station);
        if (!them_before && them_after) return "a log of " + them_after->call + " arrived";
        if (them_before && !them_after) return them_before->call + "'s log is no longer checked";
        // When them_before is set here, them_after is too, since the line above has returned
        // otherwise. With neither set, the station sent no log in either run and the general
        // reasons below apply.
        if (them_before && them_before->digest != them_after->digest)
            return them_after->call + "'s log changed: sent again, or read otherwise by a decision";
        if (rules_changed) return "the rules changed";
        return "other logs changed";
    }
};

// The same verdicts, QSO by QSO (status, points, time and call).
bool same_verdicts(const std::vector<RunQso>& a, const std::vector<RunQso>& b) {
    // Equal sizes are needed before the loop, which reads b at the indexes of a.
    if (a.size() != b.size()) return false;
    for (std::size_t q = 0; q < a.size(); ++q) {
        const RunQso& x = a[q];
        const RunQso& y = b[q];
        // The line number and the decision mark are left out, so a QSO that only moved to another
        // line of the log counts as the same.
        if (x.status != y.status || x.points != y.points || x.time != y.time || x.call != y.call) return false;
    }
    return true;
}

// Upper case lets a call retyped in another case still match its earlier QSO; the tab keeps time
// and call apart.
std::string qso_key(const RunQso& q) { return q.time + "\t" + text::uppercase(q.call); }

std::string when_text(long minute) { return minute_text(minute) + " UTC"; }

// A time as logged ("260502 1420") as the site shows times, where it is one.
std::string shown_time(const std::string& when) {
    // "260502 1420" is split into "260502" and "1420" for edi_minute(). Text without a blank, or
    // that is no valid time, is shown as it was logged.
    const std::size_t blank = when.find(' ');
    const std::optional<long> minute =
        blank == std::string::npos ? std::nullopt : edi::edi_minute(when.substr(0, blank), when.substr(blank + 1));
    return minute ? minute_text(*minute) : when;
}

void add_qso_row(std::string& out, const QsoChange& change) {
    // A QSO gone from the log has no later side, so its line, time and call come from the earlier
    // one. At least one side must be set.
    const RunQso& q = change.after ? *change.after : *change.before;
    out += "<tr>";
    add_number_cell(out, q.line, "Line");
    add_cell(out, shown_time(q.time), "Time (UTC)");
    add_cell(out, q.call, "Call");
    add_cell(out, change.before ? std::string(crosscheck::status_name(change.before->status)) + ", " + std::to_string(change.before->points) : "new",
             "Was");
    add_cell(out, change.after ? std::string(crosscheck::status_name(change.after->status)) + ", " + std::to_string(change.after->points) : "gone", "Now");
    add_cell(out, change.why, "Why");
    out += "</tr>\n";
}

std::string score_text(const RunEntrant* e) { return e ? std::to_string(e->checked) : ""; }
std::string rank_text(const RunEntrant* e) {
    if (!e) return "";
    // A rank of 0 or below is shown as a check log, while an absent entrant gives an empty text.
    return e->rank > 0 ? std::to_string(e->rank) : "check log";
}

// "Score 2490 -> 2923, rank 1 -> 1"
std::string score_and_rank(const EntrantChange& change) {
    return "Score " + score_text(change.before) + " -> " + score_text(change.after) + ", rank " +
           rank_text(change.before) + " -> " + rank_text(change.after);
}

std::string since_text(const SiteChanges& changes) {
    return "since the run of " + when_text(changes.base_changed);
}

// The entrant's changes since the run set against; none on a first run.
const EntrantChange* change_of(const SiteChanges& changes, const std::string& key) {
    // Without a readable earlier run there is nothing to compare with, so callers get null just as
    // for an unchanged entrant. Otherwise the pointer leads into changes and lives as long as it
    // does.
    if (changes.base != SiteChanges::Base::earlier) return nullptr;
    const auto found = changes.entrants.find(key);
    return found == changes.entrants.end() ? nullptr : &found->second;
}

}  // namespace

bool EntrantChange::score_or_rank() const {
    // The null tests come first, so both sides are set by the time they are read. A log present in
    // only one of the runs counts as changed.
    return !before || !after || before->checked != after->checked || before->rank != after->rank;
}

std::map<std::string, EntrantChange> changes_between(const RunState& before, const RunState& after,
                                                     edi::CallIdentity identity) {
    const auto stations_before = by_station(before, identity), stations_after = by_station(after, identity);
    // Keys of both runs are gathered, so that logs that vanished are visited as well as new ones.
    std::set<std::string> keys;
    for (const auto& [key, e] : before.entrants) keys.insert(key);
    for (const auto& [key, e] : after.entrants) keys.insert(key);
    std::map<std::string, EntrantChange> all;
    for (const std::string& key : keys) {
        EntrantChange change;
        // The change keeps pointers into the two states, not copies: before and after must outlive
        // the returned map.
        if (const auto b = before.entrants.find(key); b != before.entrants.end()) change.before = &b->second;
        if (const auto a = after.entrants.find(key); a != after.entrants.end()) change.after = &a->second;
        const Causes causes{change.before, change.after, stations_before, stations_after, before.rules != after.rules,
                            identity};
        // This run's QSOs are held as the record's lines: the same lines
        // are the same verdicts, and need not be read back.
        if (change.before && change.after && !change.score_or_rank() &&
            qso_lines(*change.before) == qso_lines(*change.after))
            continue;
        // These vectors stay unchanged until the end of this pass, because earlier holds pointers
        // into the first one.
        const std::vector<RunQso> qsos_before = change.before ? run_qsos(*change.before) : std::vector<RunQso>{};
        const std::vector<RunQso> qsos_after = change.after ? run_qsos(*change.after) : std::vector<RunQso>{};
        // The same log with the same verdicts, QSO by QSO: nothing to match.
        if (change.before && change.after && !change.score_or_rank() && same_verdicts(qsos_before, qsos_after))
            continue;
        // The QSOs matched by time and call as logged, the n-th with the n-th.
        std::map<std::string, std::vector<const RunQso*>> earlier;
        for (const RunQso& q : qsos_before) earlier[qso_key(q)].push_back(&q);
        // Counts how many later QSOs of each key have been met. With two earlier and three later
        // QSOs of one key, the later ones get n = 0, 1 and 2; the third finds no partner and is
        // listed as new.
        std::map<std::string, std::size_t> used;
        if (change.after) {
            for (const RunQso& q : qsos_after) {
                const std::string k = qso_key(q);
                const std::vector<const RunQso*>& olds = earlier[k];
                // Raised before the test below can skip the QSO, so an unchanged pair still uses
                // up its earlier partner and is not reported as gone.
                const std::size_t n = used[k]++;
                QsoChange moved;
                moved.after = q;
                if (n < olds.size()) {
                    // Time and call already agree through the key, so only status and points can
                    // differ in a way worth listing.
                    if (olds[n]->status == q.status && olds[n]->points == q.points) continue;
                    moved.before = *olds[n];
                }
                if (change.before) moved.why = causes.of(moved);
                else moved.why = "a new log";
                change.qsos.push_back(std::move(moved));
            }
        }
        // Earlier QSOs past the number met in the later log are gone: with three before and two
        // after, the loop starts at 2 and lists the third. For a key the later log lacks, used[k]
        // is 0 and all are listed.
        if (change.before && change.after)
            for (const auto& [k, olds] : earlier)
                for (std::size_t n = used[k]; n < olds.size(); ++n) {
                    QsoChange gone;
                    gone.before = *olds[n];
                    gone.why = causes.of(gone);
                    change.qsos.push_back(std::move(gone));
                }
        // A log in one run only satisfies score_or_rank(), so it stays in the result even though
        // its QSO list is emptied next.
        const bool moved = !change.qsos.empty() || change.score_or_rank();
        // A new or gone log lists no QSO of its own: the log is the change.
        if (!change.before || !change.after) change.qsos.clear();
        // A log whose QSOs were merely reordered fails same_verdicts() but pairs up completely,
        // and with score and rank unchanged it is dropped here.
        if (moved) all.emplace(key, std::move(change));
    }
    return all;
}

std::string results_status_line(const SiteChanges& changes, const std::string& top, bool timed) {
    std::string out = "<p class=\"status\"><strong>";
    // Any status other than "final" reads as provisional.
    out += changes.status == "final" ? "Final results" : "Provisional results";
    out += "</strong>";
    if (timed) out += ", last changed " + when_text(changes.changed);
    out += ". <a href=\"";
    // top is the path from the page to the folder of changes.html; changes_page() passes ""
    // because its link needs no prefix.
    append_escaped(out, top + "changes.html");
    out += "\">What changed</a></p>\n";
    return out;
}

std::string entrant_changes_section(const SiteChanges& changes, const std::string& key) {
    const EntrantChange* found = change_of(changes, key);
    if (!found) return "";
    const EntrantChange& change = *found;
    std::string out = "<h2>Changes " + since_text(changes) + "</h2>\n<p>";
    if (!change.before) {
        out += "A new log: it was not in the results of that run.</p>\n";
        return out;
    }
    // score_and_rank() gives plain text, shared with entrant_changes_text(), so it is escaped here
    // and not at its source.
    out += escaped(score_and_rank(change)) + ".</p>\n";
    // The score or rank can move while no QSO of this log does, for example when another entrant
    // overtakes it; then no table is started.
    if (change.qsos.empty()) return out;
    out += "<div class=\"wide\"><table class=\"cards\">\n<thead><tr>";
    for (const char* name : {"Line", "Time (UTC)", "Call", "Was", "Now", "Why"}) add_heading_cell(out, name);
    out += "</tr></thead>\n<tbody>\n";
    for (const QsoChange& q : change.qsos) add_qso_row(out, q);
    out += "</tbody></table></div>\n";
    return out;
}

std::string entrant_changes_text(const SiteChanges& changes, const std::string& key) {
    const EntrantChange* found = change_of(changes, key);
    if (!found) return "";
    const EntrantChange& change = *found;
    std::string out = "Changes " + since_text(changes) + ":\n";
    if (!change.before) return out + "A new log: it was not in the results of that run.\n";
    out += score_and_rank(change) + "\n";
    for (const QsoChange& q : change.qsos) {
        // The same choice as in add_qso_row(): the later side where there is one, else the
        // earlier.
        const RunQso& qso = q.after ? *q.after : *q.before;
        out += "line " + std::to_string(qso.line) + " " + shown_time(qso.time) + " " + shown_text(qso.call) + ": " +
               (q.before ? std::string(crosscheck::status_name(q.before->status)) + " " + std::to_string(q.before->points) : std::string("new")) + " -> " +
               (q.after ? std::string(crosscheck::status_name(q.after->status)) + " " + std::to_string(q.after->points) : std::string("gone")) + " (" +
               shown_text(q.why) + ")\n";
    }
    return out;
}

std::string changes_page(const SiteChanges& changes, const std::string& title) {
    std::string out;
    start_page(out, "What changed: " + title);
    out += "<p><a href=\"index.html\">";
    append_escaped(out, title);
    out += "</a></p>\n<h1>What changed</h1>\n";
    out += results_status_line(changes, "", true);
    // Both cases without a comparison finish the page and return; only an earlier run goes on to
    // the table.
    switch (changes.base) {
    case SiteChanges::Base::first_run:
        out += "<p>These are the first results of this site: there is no earlier run to compare with.</p>\n";
        end_page(out, {}, changes.status);
        return out;
    case SiteChanges::Base::unreadable:
        out += "<p>The earlier run could not be read (";
        append_escaped(out, changes.unreadable);
        out += "): no changes are listed, and every page is written anew.</p>\n";
        end_page(out, {}, changes.status);
        return out;
    case SiteChanges::Base::earlier: break;
    }
    out += "<p>Entrants whose score or rank changed " + since_text(changes) + ".</p>\n";
    // The rows are collected before any table heading is written, so that an empty list can become
    // "None." instead of a bare table.
    std::string rows;
    for (const auto& [key, change] : changes.entrants) {
        // Logs with changed QSOs but the same score and rank are passed over here; their own
        // section still lists them.
        if (!change.score_or_rank()) continue;
        const RunEntrant& e = change.after ? *change.after : *change.before;
        rows += "<tr>";
        add_number_cell(rows, e.band, "Band");
        // Only a log of this run with a page of its own gets a link; a vanished log shows its call
        // as plain text.
        if (change.after && !change.after->page.empty()) {
            open_cell(rows, "", "Call");
            rows += "<a href=\"";
            append_escaped(rows, change.after->page);
            rows += "\">";
            append_escaped(rows, e.call);
            rows += "</a></td>";
        } else {
            add_cell(rows, e.call, "Call");
        }
        add_cell(rows, change.before ? score_text(change.before) : "new log", "Score before");
        add_cell(rows, change.after ? score_text(change.after) : "no longer checked", "Score after");
        add_cell(rows, rank_text(change.before), "Rank before");
        add_cell(rows, rank_text(change.after), "Rank after");
        // Shows 0 for a new or vanished log, because changes_between() clears the QSO list of
        // those.
        add_number_cell(rows, static_cast<long>(change.qsos.size()), "QSOs changed");
        rows += "</tr>\n";
    }
    if (rows.empty()) {
        out += "<p>None.</p>\n";
    } else {
        out += "<div class=\"wide\"><table class=\"cards\">\n<thead><tr>";
        for (const char* name : {"Band", "Call", "Score before", "Score after", "Rank before", "Rank after",
                                 "QSOs changed"})
            add_heading_cell(out, name);
        out += "</tr></thead>\n<tbody>\n" + rows + "</tbody></table></div>\n";
    }
    end_page(out, {}, changes.status);
    return out;
}

}  // namespace qrb::report
