// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/checkreport.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "crosscheck/batches.h"
#include "crosscheck/resultcolumns.h"
#include "crosscheck/standing.h"
#include "edi/callidentity.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::crosscheck {

namespace {

// One row of tab-separated fields, every text made printable so that a tab
// or a control byte from a log cannot break the row or reach a terminal.
class TsvRow {
public:
    // The tab goes before every field but the first, so an empty text still takes up its column
    // and the fields after it stay under their headings.
    void add(std::string_view text) {
        if (started_) text_ += '\t';
        started_ = true;
        text::append_printable(text_, text);
    }
    void add(long value) {
        // A 64-bit long takes at most 20 characters with its sign, so to_chars always has room
        // here and its error code need not be read.
        char digits[24];
        char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
        add_printable({digits, static_cast<std::size_t>(end - digits)});
    }
    // A text already printable (fields made once for many rows).
    void add_printable(std::string_view text) {
        // The flag decides on the tab, not whether text_ is empty: text_ may already hold earlier
        // finished rows, and the first field of a new row must not start with a tab.
        if (started_) text_ += '\t';
        started_ = true;
        text_.append(text);
    }
    // The row ends; the rows so far stay for text() or end(out).
    void end() {
        text_ += '\n';
        started_ = false;
    }
    void end(std::FILE* out) {
        end();
        // Once written, the text is cleared but the string is kept, so one TsvRow can serve for
        // row after row.
        std::fwrite(text_.data(), 1, text_.size(), out);
        text_.clear();
    }
    std::string& text() { return text_; }

private:
    std::string text_;
    bool started_ = false;
};

// The large square (IO91) of a QSO that scores, or "".
std::string large_square(const CheckQso& qso, const Verdict& verdict) {
    // A QSO without points opens no square, and a locator under four characters names none.
    // Uppercasing makes jo62qm and JO62AA count as the same square, JO62.
    if (verdict.points <= 0 || qso.locator().size() < 4) return "";
    return text::uppercase(qso.locator().substr(0, 4));
}

// Reads a text that is a whole number from its first character to its last. "120" gives 120; "",
// "12 ", "+5", "3.5", "-4" and a number too large for long give nothing, so a caller can tell a
// missing claim from a claim of 0.
std::optional<long> whole(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end || value < 0) return std::nullopt;
    return value;
}

// CToSc= is the band's claimed score; some loggers write there the
// entrant's total over every band, which is said.
void claim_notes(const std::vector<ContestLog>& logs, std::vector<LogTally>& tallies) {
    struct Entrant {
        long bands = 0, checked = 0, claimed = 0;
        bool claims = true;  // every band's CQSOP= is a number
    };
    // Keyed by the call as rule_text gives it, so that the logs of one entrant on different bands
    // meet in one entry.
    std::map<std::string, Entrant> entrants;
    const auto band_claim = [&](std::size_t l) -> std::optional<long> {
        const std::optional<long> points = whole(logs[l].claimed_points);
        if (!points) return std::nullopt;
        return *points * logs[l].multiplier;
    };
    // The first pass must be complete before any note is written, because a claim can only be
    // compared with an entrant's total once every band has been added.
    for (const LogTally& tally : tallies) {
        Entrant& e = entrants[rule_text(logs[tally.log].station.call)];
        ++e.bands;
        e.checked += tally.checked;
        const std::optional<long> claim = band_claim(tally.log);
        // One band whose claimed points are no number makes the sum of claims unusable; it adds 0
        // to the sum, and this flag then keeps the sum from being compared.
        e.claims = e.claims && claim;
        e.claimed += claim.value_or(0);
    }
    for (LogTally& tally : tallies) {
        const std::optional<long> claimed = whole(logs[tally.log].claimed_score);
        const Entrant& e = entrants[rule_text(logs[tally.log].station.call)];
        // No note is needed where the claim is unreadable, already agrees with the checked score,
        // or belongs to an entrant with a single band, whose total is the band's score.
        if (!claimed || *claimed == tally.checked || e.bands < 2) continue;
        const std::string bands = std::to_string(e.bands) + " bands";
        // For example, with bands checked at 1200 and 800, a claimed score of 2000 on either log
        // equals the entrant's checked total and gets this note.
        if (*claimed == e.checked) {
            tally.note = "CToSc is the checked total of this entrant's " + bands + ", not this band's score";
        } else if (e.claims && *claimed == e.claimed && band_claim(tally.log) != claimed) {
            // band_claim has a value here: e.claims is true only when every band of the entrant
            // gave a number.
            tally.note = "CToSc is the sum of this entrant's " + bands + " (CQSOP x multiplier); this band's is " +
                         std::to_string(*band_claim(tally.log));
        }
    }
}

}  // namespace

long row_points(const ContestLog& log, const Verdict& verdict) { return verdict.points * log.multiplier; }

std::string check_rows_text(const ContestLog& log, const std::vector<StationLog>& stations, std::size_t l,
                            const std::vector<Verdict>& verdicts) {
    const StationLog& station = stations[l];
    // The log's own fields, the same on each of its rows, made once.
    TsvRow head;
    head.add(station.call);
    head.add(station.band);
    head.add(log.file);
    // This is a view into head's own string, so head must stay alive and unchanged until the last
    // row is made.
    const std::string_view log_fields = head.text();
    TsvRow row;
    constexpr std::size_t usual_row = 128;  // besides the log's fields: more than most rows take
    // One allocation up front for all rows of the log; a longer row still fits, since the string
    // grows when needed.
    row.text().reserve(station.qsos.size() * (log_fields.size() + usual_row));
    std::string note;
    // The records the notes name lie anywhere in the contest: each is
    // fetched ahead of its row in three stages, as for a linked structure
    // (its log `ahead` rows before the record, the record `ahead` rows
    // before its texts), so that a row seldom waits on memory.
    constexpr std::size_t ahead = 8;
    // The bounds check lets the look-ahead below run past the last row, and decided_by is followed
    // only once the verdict says that it names a record.
    const auto named_log = [&](std::size_t q) -> const StationLog* {
        if (q >= verdicts.size() || !verdicts[q].names_record()) return nullptr;
        return &stations[verdicts[q].decided_by->log];
    };
    const auto named = [&](std::size_t q) -> const CheckQso* {
        const StationLog* named_station = named_log(q);
        return named_station ? &named_station->qsos[verdicts[q].decided_by->qso] : nullptr;
    };
    // At row 0 this fetches the log named by row 24, the record named by row 16 and the text named
    // by row 8, so each row has had its three stages by the time it is written. The prefetches are
    // hints only: the rows come out the same without them.
    for (std::size_t q = 0; q < station.qsos.size(); ++q) {
        if (const StationLog* named_station = named_log(q + 3 * ahead)) {
            __builtin_prefetch(named_station);
            __builtin_prefetch(&named_station->qsos);
        }
        // Finding the record's address reads the named log's qsos, which the stage above asked for
        // eight rows earlier; the next line likewise reads the record asked for here. Shortening
        // one distance alone would bring the wait back.
        if (const CheckQso* record = named(q + 2 * ahead)) __builtin_prefetch(record);
        if (const CheckQso* record = named(q + ahead)) __builtin_prefetch(record->call().data());
        const CheckQso& qso = station.qsos[q];
        const Verdict& verdict = verdicts[q];
        // The fields are already printable and joined by tabs; add() would treat those tabs as
        // part of one text and the columns would be lost.
        row.add_printable(log_fields);
        row.add(qso.line);
        row.add(qso.when());
        row.add(qso.call());
        row.add(qso.locator());
        // A QSO without a distance gets an empty field, not 0, which keeps the columns in line and
        // tells it from a distance of 0 km.
        if (verdict.km)
            row.add(*verdict.km);
        else
            row.add(std::string_view());
        row.add(status_name(verdict.status));
        row.add(row_points(log, verdict));
        row.add(qso.claimed());
        // The string is cleared rather than made anew, so its memory serves for all the rows.
        note.clear();
        append_note(note, verdict, stations);
        row.add(note);
        row.end();
    }
    // text() returns a reference, so without the move the log's whole text would be copied on
    // return.
    return std::move(row.text());
}

std::string check_summary_columns() {
    std::string columns;
    for (const ResultColumn& column : result_columns(ResultWriter::summary))
        columns += (columns.empty() ? "" : "\t") + column.heading;
    return columns;
}

// Walks the verdicts in the log's order, verdicts[q] belonging to station.qsos[q], and gives the
// bonus to the first QSO with points in each square. It adds to what is there, so it must run once
// on a set of verdicts.
void add_square_bonus(const ContestRules& rules, const StationLog& station, std::vector<Verdict>& verdicts) {
    if (rules.scoring != Scoring::square_bonus) return;
    std::set<std::string> squares;
    for (std::size_t q = 0; q < verdicts.size(); ++q) {
        Verdict& verdict = verdicts[q];
        const std::string square = large_square(station.qsos[q], verdict);
        // insert() reports false in second for a square already held, so a later QSO in the same
        // square gets nothing.
        if (square.empty() || !squares.insert(square).second) continue;
        verdict.points += rules.square_bonus;
        // The bonus is kept apart as well as added to the points, so that add_steps can take it
        // out again and show it as a step of its own.
        verdict.bonus += static_cast<std::int32_t>(rules.square_bonus);
        verdict.add_note("new square " + square + ": +" + std::to_string(rules.square_bonus));
    }
}

void score_by_rules(const ContestRules& rules, const ContestLog& log, const StationLog& station,
                    std::vector<Verdict>& verdicts) {
    // The entry's rules come first, because the bonus goes only to QSOs with points: one left
    // without points by the rules must not use up its square, which then falls to the next QSO
    // there that scores.
    apply_entry_rules(rules, log, station, verdicts);
    add_square_bonus(rules, station, verdicts);
}

void score_by_rules(const ContestRules& rules, const std::vector<ContestLog>& logs,
                    std::vector<std::vector<Verdict>>& verdicts) {
    // This form reads each log's own station, so the stations must be in their logs; while
    // with_stations has them lent out, the form above is called with the lent station.
    for (std::size_t l = 0; l < logs.size(); ++l) score_by_rules(rules, logs[l], logs[l].station, verdicts[l]);
}

namespace {

// One QSO's steps from its claim to its points (ScoreSteps).
void add_steps(ScoreSteps& steps, const CheckQso& qso, const Verdict& verdict) {
    const std::optional<long> claim = whole(qso.claimed());
    const long claimed = claim.value_or(0);
    // A claim that is no whole number adds 0 here and is counted as unclaimed, so whatever the
    // check found for that QSO shows up as points above its claim.
    steps.claimed += claimed;
    if (!claim) ++steps.unclaimed;
    // The points as the decisions left them, before the entry's rules and
    // the bonus; and as the check gave them.
    const long decided = verdict.points - verdict.bonus + verdict.ruled_out;
    // When a decision changed the verdict, the checker's own points and status are read from what
    // the verdict kept of them; otherwise the points before rules and bonus are what the check
    // found. With 812 points, 500 of them bonus, and nothing ruled out, that is 312.
    const bool overruled = verdict.decided != Verdict::Decided::no;
    const long found = overruled ? verdict.found_points : decided;
    const QsoStatus status = overruled ? verdict.found_status() : verdict.status;
    // A QSO the rules took had scored, whatever status they gave it.
    const auto add = [](ScoreSteps::Step& step, long points) {
        ++step.qsos;
        step.points += points;
    };
    if (status_scores(status) || (!overruled && verdict.ruled_out > 0)) {
        // The difference goes into one step by its sign; a QSO found exactly as claimed enters
        // neither.
        if (found < claimed) add(steps.below, found - claimed);
        if (found > claimed) add(steps.above, found - claimed);
    } else {
        // Lost QSOs are grouped by the status the check gave. With a claim of 250 and 0 points
        // found, the step takes -250.
        add(steps.lost[static_cast<int>(status)], found - claimed);
    }
    // A decision's step is only the difference it made to the check's points, as the difference
    // from the claim is already in a step above.
    if (verdict.decided == Verdict::Decided::reinstated) add(steps.reinstated, decided - found);
    if (verdict.decided == Verdict::Decided::voided) add(steps.voided, decided - found);
    if (verdict.ruled_out > 0) add(steps.ruled[static_cast<int>(verdict.status)], -verdict.ruled_out);
    // The steps add up to this figure: claimed, plus found - claimed, plus decided - found, less
    // ruled_out. For a claim of 300, found 312 and then ruled out entirely, that is 300 + 12 - 312
    // = 0. A change to any step above must keep this sum.
    steps.qso_points += verdict.points - verdict.bonus;
    if (verdict.bonus != 0) add(steps.bonus, verdict.bonus);
}

}  // namespace

LogTally tally_log(const ContestRules& rules, std::size_t l, const ContestLog& log, const StationLog& station,
                   const std::vector<Verdict>& verdicts) {
    // One pass over the verdicts fills the counts, the steps, the squares and the farthest QSO. It
    // reads points as they stand, so the entry's rules and the bonus must have been applied
    // before.
    LogTally tally;
    tally.log = l;
    std::set<std::string> squares;
    for (std::size_t q = 0; q < verdicts.size(); ++q) {
        const Verdict& verdict = verdicts[q];
        ++tally.counts[static_cast<int>(verdict.status)];
        add_steps(tally.steps, station.qsos[q], verdict);
        // Both tests are needed: a QSO may have a status that scores and still have no points.
        tally.kept += status_scores(verdict.status) && verdict.points > 0 ? 1 : 0;
        tally.points += verdict.points;
        if (const std::string square = large_square(station.qsos[q], verdict); !square.empty()) squares.insert(square);
        // odx_km starts at -1, so even a scoring QSO of 0 km is taken; the strict comparison keeps
        // the earliest of several at the same distance.
        if (verdict.points > 0 && verdict.km && *verdict.km > tally.odx_km) {
            tally.odx_km = *verdict.km;
            tally.odx = q;
        }
    }
    tally.squares = static_cast<long>(squares.size());
    // The count of squares is always recorded in the tally, but becomes a factor only under this
    // scoring; otherwise the factor stays 1.
    if (rules.scoring == Scoring::squares_times) tally.steps.squares = tally.squares;
    // With 1500 points, 12 squares and a multiplier of 2, the score is 36000 when squares multiply
    // and 3000 when they do not.
    tally.checked = tally.points * tally.steps.squares * log.multiplier;
    return tally;
}

// rank_tallies starts a new ranking wherever this is false for two neighbours, so its sort must
// bring together the ranked logs for which this is true. A field added here needs its place in
// that sort too.
bool ranked_together(const ContestLog& a, const ContestLog& b) {
    return a.station.band == b.station.band && a.check_log == b.check_log && a.band_ranked == b.band_ranked &&
           a.category == b.category;
}

std::vector<EntrantTally> rank_entrants(const ContestRules& rules, const std::vector<ContestLog>& logs,
                                        const std::vector<LogTally>& ranked) {
    std::vector<EntrantTally> entrants;
    // It holds an index, not a pointer, because the entrants move in memory as their vector grows.
    std::map<std::pair<std::string, std::string>, std::size_t> found;  // (category, station) -> entrant
    // The tallies come by band, so each entrant's logs do too.
    for (std::size_t t = 0; t < ranked.size(); ++t) {
        const ContestLog& log = logs[ranked[t].log];
        // Check logs and logs whose category has no sum take no part in the entrants' ranking.
        if (log.check_log || log.sum_category.empty()) continue;
        // The category is part of the key, so a station with logs in two summing categories is two
        // entrants.
        const auto key = std::make_pair(log.sum_category, edi::station_of(log.station.call, rules.matching.identity));
        // emplace leaves an existing entry alone: at then points to the entrant's index, and fresh
        // is true only for the first log, which gives the entrant its call.
        const auto [at, fresh] = found.emplace(key, entrants.size());
        if (fresh) {
            entrants.emplace_back();
            entrants.back().category = log.sum_category;
            entrants.back().call = log.station.call;
        }
        EntrantTally& entrant = entrants[at->second];
        const LogTally& tally = ranked[t];
        // This index is a position in ranked, not in the logs, so ranked must keep its order for
        // as long as the entrants are used.
        entrant.tallies.push_back(t);
        entrant.checked += tally.checked;
        entrant.qsos += static_cast<long>(log.station.qsos.size());
        entrant.kept += tally.kept;
        entrant.points += tally.points;
        for (int n = 0; n < status_count; ++n) entrant.counts[n] += tally.counts[n];
        if (tally.odx_km > entrant.odx_km) {
            entrant.odx_km = tally.odx_km;
            // The call itself is kept, since the index in tally.odx means something only within
            // that one log.
            entrant.odx = log.station.qsos[tally.odx].call();
        }
    }
    // A category's position in the rules' list, which puts the categories in the order of the
    // rules rather than of the alphabet.
    const auto place = [&](const std::string& category) {
        return std::find_if(rules.categories.begin(), rules.categories.end(),
                            [&](const Category& c) { return c.name == category; }) -
               rules.categories.begin();
    };
    std::stable_sort(entrants.begin(), entrants.end(), [&](const EntrantTally& a, const EntrantTally& b) {
        if (a.category != b.category) return place(a.category) < place(b.category);
        if (a.checked != b.checked) return a.checked > b.checked;
        return text::uppercase(a.call) < text::uppercase(b.call);
    });
    long in_category = 0;
    for (std::size_t e = 0; e < entrants.size(); ++e) {
        if (e == 0 || entrants[e].category != entrants[e - 1].category) in_category = 0;
        ++in_category;
        // in_category counts tied entrants too, so the rank after a tie skips: scores of 900, 700,
        // 700 and 500 get 1, 2, 2 and 4. A tie is looked for only within the category, never with
        // the last entrant of the one before.
        const bool tied = in_category > 1 && entrants[e].checked == entrants[e - 1].checked;
        entrants[e].rank = tied ? entrants[e - 1].rank : in_category;
    }
    return entrants;
}

std::string bands_text(const std::vector<ContestLog>& logs, const std::vector<LogTally>& ranked,
                       const EntrantTally& entrant) {
    std::string text;
    for (const std::size_t t : entrant.tallies) {
        if (!text.empty()) text += '+';  // appended, not "+" + text: g++ 12 takes that for an overlapping copy
        text += std::to_string(logs[ranked[t].log].station.band);
    }
    return text;
}

void rank_tallies(const std::vector<ContestLog>& logs, std::vector<LogTally>& tallies) {
    claim_notes(logs, tallies);
    // Each tally carries its log's index, so sorting the tallies leaves the logs in place and the
    // link between them intact.
    std::stable_sort(tallies.begin(), tallies.end(), [&](const LogTally& a, const LogTally& b) {
        const ContestLog& x = logs[a.log];
        const ContestLog& y = logs[b.log];
        if (x.station.band != y.station.band) return x.station.band < y.station.band;
        // The two differ here, so this is true when y is the check log and x goes before it; the
        // next line likewise puts the log ranked on its band first.
        if (x.check_log != y.check_log) return y.check_log;
        if (x.band_ranked != y.band_ranked) return x.band_ranked;
        // Check logs are not split by category: they get no rank, so they follow one another by
        // score.
        if (!x.check_log && x.category != y.category) return x.category < y.category;
        if (a.checked != b.checked) return a.checked > b.checked;
        return text::uppercase(x.station.call) < text::uppercase(y.station.call);
    });
    // Equal scores share a rank, and the next score takes its place in the
    // table (standard competition ranking: 1, 2, 2, 4).
    const ContestLog* previous = nullptr;
    long place = 0, rank = 0, score = 0;
    for (LogTally& tally : tallies) {
        const ContestLog& log = logs[tally.log];
        // place counts the logs of the current table; it goes back to 0 when band, category or
        // kind of log changes.
        if (!previous || !ranked_together(*previous, log)) place = 0;
        previous = &log;
        if (log.check_log || !log.band_ranked) {
            tally.rank = 0;
            continue;
        }
        // place grows with every log, but rank takes it over only when the score changes. The test
        // for 1 comes first so that a table's first log is not tied to the last score of the table
        // before.
        if (++place == 1 || tally.checked != score) rank = place;
        score = tally.checked;
        tally.rank = rank;
    }
}

std::vector<LogTally> rank_logs(const ContestRules& rules, const std::vector<ContestLog>& logs,
                                const std::vector<std::vector<Verdict>>& verdicts) {
    // Each log's tally on the worker pool: a contest's every verdict is read.
    std::vector<LogTally> tallies(logs.size());
    // The vector has its full size beforehand and each task writes only its own element, so the
    // tasks need no lock.
    share_out(0, logs.size(), cores_up_to(16), [&](std::size_t l, std::size_t /*worker*/) {
        tallies[l] = tally_log(rules, l, logs[l], logs[l].station, verdicts[l]);
    });
    rank_tallies(logs, tallies);
    return tallies;
}

void write_check_summary(std::FILE* out, const std::vector<ContestLog>& logs, const std::vector<LogTally>& ranked,
                         const std::vector<EntrantTally>& entrants) {
    std::fprintf(out, "%s\n", check_summary_columns().c_str());
    TsvRow row;
    const auto write = [&](const ResultRow& result) {
        for (const ResultColumn& column : result_columns(ResultWriter::summary))
            row.add(column.cell(result, ResultWriter::summary).text);
        row.end(out);
    };
    // Each row gives either a tally or an entrant and leaves the other null, and the columns make
    // their cells from that.
    for (const LogTally& tally : ranked) write({logs, ranked, &tally, nullptr});
    for (const EntrantTally& entrant : entrants) write({logs, ranked, nullptr, &entrant});
}

// The stations are moved, not copied, so while use runs the logs' own station members hold nothing
// to rely on and code inside must read stations[l]. use must keep the number and order of the
// stations, as each goes back to its log by index.
void with_stations(std::vector<ContestLog>& logs, const std::function<void(std::vector<StationLog>&)>& use) {
    std::vector<StationLog> stations;
    stations.reserve(logs.size());
    for (ContestLog& log : logs) stations.push_back(std::move(log.station));
    use(stations);
    for (std::size_t l = 0; l < logs.size(); ++l) logs[l].station = std::move(stations[l]);
}

void free_records(std::vector<ContestLog>& logs) {
    // Swapping with an empty temporary releases the vector's memory at once, where clear() would
    // keep its capacity.
    share_out(0, logs.size(), cores_up_to(16),
              [&](std::size_t l, std::size_t /*worker*/) { std::vector<CheckQso>().swap(logs[l].station.qsos); });
}

void CheckedCounts::add(const std::vector<Verdict>& verdicts) {
    ++logs;
    qsos += static_cast<long>(verdicts.size());
    for (const Verdict& verdict : verdicts) ++statuses[static_cast<int>(verdict.status)];
}

std::vector<std::vector<Verdict>> cross_check_logs(std::vector<ContestLog>& logs, const CrossCheckSettings& settings,
                                                   Notes* notes, const JudgedCount& judged, const CheckHooks& hooks) {
    std::vector<std::vector<Verdict>> verdicts(logs.size());
    with_stations(logs, [&](std::vector<StationLog>& stations) {
        // Without a hook this stays an empty function, which tells cross_check_each that there is
        // nothing to settle.
        JudgedLog settle;
        // The hook is handed stations[l], because the log's own station is lent out at this point.
        if (hooks.settle)
            settle = [&](std::size_t l, std::vector<Verdict>& of_log) { hooks.settle(l, stations[l], of_log); };
        cross_check_each(
            stations, settings,
            [&](std::size_t l, std::vector<Verdict>& of_log) {
                verdicts[l] = std::move(of_log);
                if (judged) judged(l + 1);
            },
            settle, [&](std::size_t l, const ProfileNote& note) { say_profile(notes, logs[l], note); });
    });
    return verdicts;
}

void say_profile(Notes* notes, ContestLog& log, const ProfileNote& note) {
    // A note that does not change how the log is read is not kept, and the empty text replaces any
    // profile from an earlier run.
    log.profile = note.found ? note.text : "";
    if (notes && note.found) notes->advise(log.file, log.line, note.text);
}

CheckedCounts write_checked(std::FILE* out, const ContestRules& rules, std::vector<ContestLog>& logs, bool summary,
                            Notes* notes, const JudgedCount& judged, const CheckHooks& hooks) {
    CheckedCounts counts;
    // The verdicts come a log at a time and go at once into its rows or its
    // tally, so that a contest's notes are never all held. The rows are made
    // beside the judging of other logs and written in the order of the logs.
    if (!summary && !hooks.rows) std::fprintf(out, "%s\n", check_row_columns);
    // Only the vectors for the chosen output get a size, one element per log, so that work on
    // different logs can fill its own elements side by side.
    std::vector<LogTally> tallies(summary ? logs.size() : 0);
    std::vector<std::string> rows(summary ? 0 : logs.size());
    std::vector<std::string> profiles(summary ? logs.size() : 0);
    with_stations(logs, [&](std::vector<StationLog>& stations) {
        cross_check_each(
            stations, rules.matching,
            [&](std::size_t l, std::vector<Verdict>& verdicts) {
                // This part runs a log at a time in the order of the logs, so the counts, the
                // output and the progress call need no lock, and l + 1 is the number of logs
                // judged.
                counts.add(verdicts);
                if (judged) judged(l + 1);
                if (summary) return;
                if (hooks.rows)
                    hooks.rows(l, rows[l]);
                else
                    std::fwrite(rows[l].data(), 1, rows[l].size(), out);
                // Frees the text of a log as soon as it is written, so only rows still waiting
                // their turn take up memory.
                std::string().swap(rows[l]);
            },
            [&](std::size_t l, std::vector<Verdict>& verdicts) {
                // The order matters: the hook may change verdicts, the rules then score what it
                // left, and only after that are the rows or the tally made from the final points.
                if (hooks.settle) hooks.settle(l, stations[l], verdicts);
                score_by_rules(rules, logs[l], stations[l], verdicts);
                if (summary)
                    tallies[l] = tally_log(rules, l, logs[l], stations[l], verdicts);
                else
                    rows[l] = check_rows_text(logs[l], stations, l, verdicts);
            },
            [&](std::size_t l, const ProfileNote& note) {
                say_profile(notes, logs[l], note);
                // Kept by the log's index until the end, because rank_tallies may set tally.note
                // and would overwrite a profile put there now.
                if (summary) profiles[l] = note.text;
            });
    });
    if (summary) {
        // This waits until with_stations has put the stations back, since ranking reads each log's
        // band and call from them.
        rank_tallies(logs, tallies);
        for (LogTally& tally : tallies)
            if (const std::string& note = profiles[tally.log]; !note.empty())
                tally.note += (tally.note.empty() ? "" : "; ") + note;
        // rank_entrants is given the tallies only after they are sorted, as the entrants store
        // positions in that order and write_check_summary looks them up in the same vector.
        write_check_summary(out, logs, tallies, rank_entrants(rules, logs, tallies));
    }
    return counts;
}

}  // namespace qrb::crosscheck
