// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/runrecord.h"

#include <cstdint>
#include <cstdio>
#include <deque>

#include "crosscheck/batches.h"
#include "crosscheck/checkreport.h"
#include "edi/callidentity.h"
#include "report/site.h"
#include "text/ascii.h"
#include "text/printable.h"
#include "text/whole.h"

namespace qrb::report {

namespace {

// Far above the record of the largest contest (10,000 logs, 3.1 million
// QSOs); a larger file is none of ours.
constexpr std::size_t largest_record = std::size_t{1} << 30;

// run_record_of_text compares the whole first line with this, so a change here makes the records
// already on disk unreadable: the next run over such a site lists no changes and ends as partly.
constexpr const char* record_header = "qrbtally-run\t1";

// A text as the record holds it: printable, so no tab or line end of a log
// can break its lines.
std::string field(std::string_view text) { return text::printable(text); }

// FNV-1a over the bytes given, as 16 hex digits.
class Digest {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            // Through unsigned char, since a plain char may be negative for bytes above 127 and
            // would then flip the upper bits of the hash too.
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 1099511628211ULL;
        }
        hash_ ^= 0xff;  // an end, so "ab" "c" and "a" "bc" differ
        hash_ *= 1099511628211ULL;
    }
    void add(long value) { add(std::to_string(value)); }
    std::string text() const {
        // Sixteen digits and the closing zero byte; the format pads with zeros, so each digest has
        // the same width.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash_));
        return hex;
    }

private:
    std::uint64_t hash_ = 14695981039346656037ULL;
};

// Covers what the log itself says, not how it was judged, so same_results notices an edited log
// even when its rank and QSO lines come out the same. Adding, dropping or reordering a field here
// changes the digest of unchanged logs, and the next run then counts as different.
std::string log_digest(const crosscheck::ContestLog& log) {
    Digest digest;
    digest.add(log.station.call);
    digest.add(log.station.locator);
    digest.add(log.section);
    digest.add(log.check_log ? 1 : 0);
    for (const crosscheck::CheckQso& qso : log.station.qsos) {
        digest.add(qso.line);
        // A QSO without a valid minute still adds a value, -1, so the number of fields per QSO
        // stays the same.
        digest.add(qso.minute.value_or(-1));
        for (const std::string_view text : {qso.call(), qso.locator(), qso.sent_rst(), qso.sent_serial(),
                                            qso.received_rst(), qso.received_serial(), qso.when()})
            digest.add(text);
    }
    return digest.text();
}

// Joins the settings into one text and keeps only its digest, which same_results compares; the
// record can tell that the rules changed, but not which one.
std::string rules_text(const crosscheck::ContestRules& rules) {
    const crosscheck::CrossCheckSettings& m = rules.matching;
    // The enums without a name go in as their numbers, so reordering their enumerators makes
    // unchanged rules look changed.
    std::string text = std::string(scoring::rule_name(m.rule)) + " " + std::to_string(m.window) + " " +
                       edi::identity_name(m.identity) + " " + std::to_string(static_cast<int>(m.serial)) + " " +
                       std::to_string(static_cast<int>(m.report)) + " " + std::to_string(m.quorum);
    if (m.period) text += " " + std::to_string(m.period->begin) + "-" + std::to_string(m.period->end);
    text += " " + std::to_string(static_cast<int>(rules.scoring)) + " " + std::to_string(rules.square_bonus);
    for (const crosscheck::BandRule& band : rules.bands) text += " " + std::to_string(band.band) + "x" + std::to_string(band.multiplier);
    for (const crosscheck::Category& category : rules.categories) {
        text += " [" + category.name;
        for (const std::string& section : category.sections) text += "," + section;
        text += "]";
    }
    // The bar is written for an empty list too, so a call moved from check_calls to
    // disqualified_calls changes the text although the words in it are the same.
    for (const auto* list : {&rules.check_sections, &rules.check_calls, &rules.disqualified_calls}) {
        text += " |";
        for (const std::string& item : *list) text += " " + item;
    }
    Digest digest;
    digest.add(text);
    return digest.text();
}

// Reads a whole number with an optional minus sign, and gives nothing for empty text or more than
// 12 characters. The sign is taken off first and put back at the end: -5 is read as 5, then
// negated. The limit of 2,000,000,000 fits an int.
std::optional<long> number(std::string_view text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    const bool negative = text[0] == '-';
    const std::optional<int> high = text::whole_number(text.substr(negative ? 1 : 0), 0, 2'000'000'000);
    if (!high) return std::nullopt;
    return negative ? -static_cast<long>(*high) : static_cast<long>(*high);
}

// The status a record names; none for a name of no status.
std::optional<crosscheck::QsoStatus> status_of_name(std::string_view name) {
    // Records hold the status by name, so renumbering the enum leaves old records readable, while
    // renaming a status makes those that use it unreadable.
    for (int s = 0; s < crosscheck::status_count; ++s)
        if (name == crosscheck::status_name(static_cast<crosscheck::QsoStatus>(s))) return static_cast<crosscheck::QsoStatus>(s);
    return std::nullopt;
}

// A QSO's line of the record, its fields split at tabs; none when it is not one.
std::optional<RunQso> qso_of_fields(const std::vector<std::string_view>& f) {
    // The fields are taken by position, in the order append_qso_line writes them: mark, time,
    // call, line, status, points, decided. The two must change together.
    if (f.size() != 7 || f[0] != "q") return std::nullopt;
    const std::optional<long> line = number(f[3]), points = number(f[5]);
    const std::optional<crosscheck::QsoStatus> status = status_of_name(f[4]);
    if (!line || !points || !status || (f[6] != "0" && f[6] != "1")) return std::nullopt;
    return RunQso{std::string(f[1]), std::string(f[2]), *points, static_cast<std::int32_t>(*line), *status, f[6] == "1"};
}

void append_qso_line(std::string& text, const RunQso& q) {
    text.append("q\t").append(q.time).append("\t").append(q.call).append("\t").append(std::to_string(q.line))
        .append("\t").append(crosscheck::status_name(q.status)).append("\t").append(std::to_string(q.points))
        .append(q.decided ? "\t1\n" : "\t0\n");
}

// The state of a record, from the lines [at, its next "earlier" line or
// the end); at is left past it.
bool read_state(const std::vector<std::string_view>& lines, std::size_t& at, RunState& state, std::string& why) {
    // The entrant that the next q lines belong to, set anew by each entrant line. It is null until
    // the first one, so a q line before any entrant is refused.
    RunEntrant* entrant = nullptr;
    const auto bad = [&](const std::string& what) {
        why = "line " + std::to_string(at + 1) + ": " + what;
        return false;
    };
    for (; at < lines.size() && !lines[at].starts_with("earlier\t"); ++at) {
        const std::vector<std::string_view> f = text::fields_of(lines[at]);
        if (f[0] == "status" && f.size() == 2) {
            state.status = f[1];
        } else if (f[0] == "rules" && f.size() == 2) {
            state.rules = f[1];
        } else if (f[0] == "entrant" && f.size() == 6) {
            const std::optional<long> band = number(f[1]), rank = number(f[3]), checked = number(f[4]);
            if (!band || !rank || !checked) return bad("not an entrant");
            RunEntrant e{static_cast<int>(*band), std::string(f[2]), *rank, *checked, std::string(f[5]), {}, {}, {}};
            // std::move only casts here; e is moved from inside emplace, after entrant_key has
            // read its band and call. The key ignores case, so the same call on the same band in
            // other letter case is also an entrant twice.
            const auto [it, fresh] = state.entrants.emplace(entrant_key(e.band, e.call), std::move(e));
            if (!fresh) return bad("an entrant twice");
            entrant = &it->second;
        } else if (f[0] == "q" && f.size() == 7 && entrant) {
            std::optional<RunQso> qso = qso_of_fields(f);
            if (!qso) return bad("not a QSO");
            entrant->qsos.push_back(std::move(*qso));
        } else {
            return bad("not a line of a run's record");
        }
    }
    // The two lines may stand in any order, but a state that lacks either is refused.
    if (state.status.empty() || state.rules.empty()) return bad("no status or rules");
    return true;
}

}  // namespace

// An entrant holds its QSOs in one of two forms: as ready text in lines when run_state made it, or
// as parsed qsos when read_state did. This gives the same text from both, so a new run can be
// compared with one read from disk.
std::string qso_lines(const RunEntrant& entrant) {
    if (!entrant.lines.empty()) return entrant.lines;
    std::string text;
    for (const RunQso& q : entrant.qsos) append_qso_line(text, q);
    return text;
}

// The counterpart of qso_lines: the QSOs as values, whichever form the entrant holds.
std::vector<RunQso> run_qsos(const RunEntrant& entrant) {
    if (entrant.lines.empty()) return entrant.qsos;
    std::vector<RunQso> qsos;
    std::vector<std::string_view> lines = text::fields_of(entrant.lines, '\n');
    // Every line ends in a line end, so the split leaves an empty piece after the last one, which
    // is no QSO.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    qsos.reserve(lines.size());
    // The lines were made by this run (append_qso_line), so each is a QSO.
    for (const std::string_view line : lines) qsos.push_back(qso_of_fields(text::fields_of(line)).value());
    return qsos;
}

// Band 144 and the call x1y give "144 X1Y". Both run_state and read_state build their keys here,
// which is what lets entrants of two runs be matched.
std::string entrant_key(int band, const std::string& call) {
    return std::to_string(band) + " " + text::uppercase(field(call));
}

RunState run_state(const crosscheck::ContestRules& rules, const std::string& status, const Standings& standings,
                   const std::vector<crosscheck::ContestLog>& logs,
                   const std::vector<std::vector<crosscheck::Verdict>>& verdicts) {
    RunState state;
    state.status = status;
    state.rules = rules_text(rules);
    // Each entrant's record made side by side (a digest of its log and a
    // line per QSO), then kept in the order of the keys.
    std::vector<RunEntrant> made(standings.entries.size());
    // Each worker writes only its own slot of made, so no lock is needed; the shared map is filled
    // afterwards by one thread.
    crosscheck::share_out(0, made.size(), crosscheck::cores_up_to(16), [&](std::size_t n, std::size_t /*worker*/) {
        const Entry& entry = standings.entries[n];
        const crosscheck::ContestLog& log = logs[entry.tally.log];
        // Under private reports the page is left empty, so no private name gets into the state.
        RunEntrant e{log.station.band, field(log.station.call), entry.tally.rank, entry.tally.checked,
                     log_digest(log), {}, {}, standings.private_reports ? "" : page_path(entry)};
        const std::vector<crosscheck::Verdict>& judged = verdicts[entry.tally.log];
        // Verdict q judges QSO q of the same log, so the two lists must stay in step.
        for (std::size_t q = 0; q < judged.size(); ++q) {
            const crosscheck::CheckQso& qso = log.station.qsos[q];
            // The last field is found by searching the verdict's note for these words; if the note
            // is worded differently, the QSO is recorded as not decided.
            append_qso_line(e.lines, {field(qso.when()), field(qso.call()), crosscheck::row_points(log, judged[q]),
                                      static_cast<std::int32_t>(qso.line), judged[q].status,
                                      judged[q].note.find("manager's decision") != std::string::npos});
        }
        // The text stays in memory until the record is written, so the spare room left by its
        // growth is given back.
        e.lines.shrink_to_fit();
        made[n] = std::move(e);
    });
    for (RunEntrant& e : made) {
        std::string key = entrant_key(e.band, e.call);
        state.entrants.emplace(std::move(key), std::move(e));
    }
    return state;
}

namespace {

// A state's text as pieces: what is made here is kept in `made` (a deque,
// so the pieces stay where they are), this run's QSO lines are its own.
void add_state_pieces(const RunState& state, std::deque<std::string>& made, std::vector<std::string_view>& pieces) {
    pieces.push_back(made.emplace_back("status\t" + state.status + "\nrules\t" + state.rules + "\n"));
    for (const auto& [key, e] : state.entrants) {
        std::string& text = made.emplace_back("entrant\t" + std::to_string(e.band) + "\t" + e.call + "\t" +
                                              std::to_string(e.rank) + "\t" + std::to_string(e.checked) + "\t" +
                                              e.digest + "\n");
        for (const RunQso& q : e.qsos) append_qso_line(text, q);
        // The view is taken only once the QSO lines are in, because appending to the string could
        // move its bytes.
        pieces.push_back(text);
        // This piece points into the state itself, so the state must outlive the pieces and stay
        // unchanged while they are in use.
        if (!e.lines.empty()) pieces.push_back(e.lines);
    }
}

std::string joined(const std::vector<std::string_view>& pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    std::string text;
    // The size is summed first so that the text is allocated once, as a record can be very large.
    text.reserve(size);
    for (const std::string_view piece : pieces) text += piece;
    return text;
}

}  // namespace

std::string state_text(const RunState& state) {
    std::deque<std::string> made;
    std::vector<std::string_view> pieces;
    add_state_pieces(state, made, pieces);
    // The pieces are views into made and the state, so they are copied into one string before made
    // goes away.
    return joined(pieces);
}

// Compares what counts as a result, and leaves out the page paths, which a record does not hold.
// this_run relies on this to decide whether the earlier time of change is kept.
bool same_results(const RunState& a, const RunState& b) {
    // The equal sizes checked here are what keeps y from running past its end in the loop below.
    if (a.status != b.status || a.rules != b.rules || a.entrants.size() != b.entrants.size()) return false;
    for (auto x = a.entrants.begin(), y = b.entrants.begin(); x != a.entrants.end(); ++x, ++y) {
        const RunEntrant& e = x->second;
        const RunEntrant& f = y->second;
        // The digest stands for the log as sent in and the QSO lines for how it was judged, so
        // both are needed. The lines come last because they may have to be built.
        if (x->first != y->first || e.band != f.band || e.call != f.call || e.rank != f.rank ||
            e.checked != f.checked || e.digest != f.digest || qso_lines(e) != qso_lines(f))
            return false;
    }
    return true;
}

// The pieces in file order: header, time of change, this run's state and, if there is one, the
// earlier state after its own line. The caller must keep both record and made alive until the
// pieces are written.
std::vector<std::string_view> run_record_pieces(const RunRecord& record, std::deque<std::string>& made) {
    std::vector<std::string_view> pieces;
    pieces.push_back(made.emplace_back(std::string(record_header) + "\nchanged\t" + std::to_string(record.changed) + "\n"));
    add_state_pieces(record.state, made, pieces);
    if (record.before) {
        pieces.push_back(made.emplace_back("earlier\t" + std::to_string(record.before_changed) + "\n"));
        add_state_pieces(*record.before, made, pieces);
    }
    return pieces;
}

std::string run_record_text(const RunRecord& record) {
    std::deque<std::string> made;
    return joined(run_record_pieces(record, made));
}

// Reads what run_record_pieces wrote. A line that cannot be read in either state refuses the whole
// record, with the reason in why, so a half-read state is never compared with a new run.
std::optional<RunRecord> run_record_of_text(const std::string& text, std::string& why) {
    std::vector<std::string_view> lines = text::fields_of(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() < 2 || lines[0] != record_header) {
        why = "not a run's record of qrbtally";
        return std::nullopt;
    }
    RunRecord record;
    const std::vector<std::string_view> changed = text::fields_of(lines[1]);
    const std::optional<long> minute = changed.size() == 2 && changed[0] == "changed" ? number(changed[1]) : std::nullopt;
    if (!minute) {
        why = "line 2: no time of its last change";
        return std::nullopt;
    }
    record.changed = *minute;
    std::size_t at = 2;
    if (!read_state(lines, at, record.state, why)) return std::nullopt;
    if (at < lines.size()) {
        const std::optional<long> before = number(text::fields_of(lines[at])[1]);
        if (!before) {
            why = "line " + std::to_string(at + 1) + ": no time of the earlier run";
            return std::nullopt;
        }
        record.before_changed = *before;
        // Steps past the "earlier" line, at which read_state would otherwise stop at once with an
        // empty state.
        ++at;
        record.before.emplace();
        if (!read_state(lines, at, *record.before, why)) return std::nullopt;
    }
    return record;
}

// One line that is no name of the site's own refuses the whole manifest. Names listed twice fall
// together in the set.
std::optional<std::set<std::string>> manifest_names(SiteWriter& site, std::string& why) {
    const std::optional<std::string> text = site.manifest_text(why);
    if (!text) return std::nullopt;
    std::set<std::string> names;
    std::vector<std::string_view> lines = text::fields_of(*text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (const std::string_view line : lines) {
        if (!own_name(line)) {
            why = site.dir() + "/" + manifest_name + ": a line that names no file of the site";
            return std::nullopt;
        }
        names.emplace(line);
    }
    return names;
}

std::optional<RunRecord> earlier_run(SiteWriter& site, std::string& why) {
    const std::optional<std::set<std::string>> names = manifest_names(site, why);
    // why is passed on as it stands: this_run takes an empty one to mean that there is no earlier
    // run, and says nothing.
    if (!names) return std::nullopt;
    // Public or private, whichever the last run wrote.
    const std::string name = names->contains(run_record_name) ? run_record_name : private_run_record_name;
    // Reached with the private name when the public one is not listed, so this fails only if the
    // manifest has neither.
    if (!names->contains(name)) {
        why = site.dir() + ": its manifest lists no " + run_record_name + " (a site of an older version, or hand-edited)";
        return std::nullopt;
    }
    // Checked before the record is read: one listed file gone makes the earlier run count as
    // unreadable, even if its record is whole.
    if (const std::string missing = site.first_missing(*names); !missing.empty()) {
        why = site.dir() + "/" + missing + ": listed in the manifest, but not there as a file (missing, or a link)";
        return std::nullopt;
    }
    const std::optional<std::string> text = site.file_text(name, largest_record, "run record", why);
    if (!text) {
        // The text can be absent with no reason given. One is filled in here, since an empty why
        // would pass for a first run.
        if (why.empty()) why = site.dir() + "/" + name + ": missing";
        return std::nullopt;
    }
    std::optional<RunRecord> record = run_record_of_text(*text, why);
    if (!record) why = site.dir() + "/" + name + ": " + why;
    return record;
}

}  // namespace qrb::report
