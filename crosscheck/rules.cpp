// SPDX-License-Identifier: GPL-3.0-or-later
#include "crosscheck/rules.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <tuple>

#include <toml++/toml.h>

#include "crosscheck/tomlfile.h"
#include "edi/callidentity.h"
#include "edi/edireader.h"
#include "text/ascii.h"
#include "text/printable.h"

namespace qrb::crosscheck {

namespace {

// A problem at a place in the rules file.
struct Refusal {
    // Held by value: the parsed file is already destroyed when rules_of_text catches the Refusal.
    toml::source_position at;
    std::string what;
};

// Blames the place where the node begins. It is a template so that a table or an item found by
// get() can be given as it is.
template <typename Node>
Refusal refusal(const Node& node, std::string what) {
    return {node.source().begin, std::move(what)};
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The rules file's keys, checked one by one: each check throws a Refusal.
class RulesReader {
public:
    // Writes straight into the caller's rules, so after a Refusal they are half filled;
    // rules_of_text then drops them.
    explicit RulesReader(ContestRules& rules) : rules_(rules) {}

    // Reads in two steps: first each key by its own reader, then the checks that compare several
    // keys. A key that the file leaves out has no reader called, so its field keeps the value it
    // had.
    void read(const toml::table& top) {
        each(top, {
            {"name", [&](const toml::node& n) { rules_.name = text_of(n); }},
            {"window", [&](const toml::node& n) { rules_.matching.window = whole(n, 0, 1440, "minutes"); }},
            {"quorum", [&](const toml::node& n) { rules_.matching.quorum = whole(n, 1, 1000, "logs"); }},
            {"locators",
             [&](const toml::node& n) {
                 rules_.four_character_locators = choice<bool>(n, {{"four", true}, {"six", false}});
             }},
            {"identity",
             [&](const toml::node& n) {
                 // The accepted names come from identity_name itself, so the file's words and the
                 // names shown elsewhere cannot drift apart.
                 rules_.matching.identity = named(n, {edi::CallIdentity::iaru, edi::CallIdentity::distinct},
                                                  edi::identity_name);
             }},
            {"serial", [&](const toml::node& n) { rules_.matching.serial = penalty(n); }},
            {"report", [&](const toml::node& n) { rules_.matching.report = penalty(n); }},
            {"period", [&](const toml::node& n) { period(n); }},
            {"profile", [&](const toml::node& n) { profile(n); }},
            {"results",
             [&](const toml::node& n) {
                 rules_.results = choice<std::string>(n, {{"provisional", "provisional"}, {"final", "final"}});
             }},
            {"reports",
             [&](const toml::node& n) {
                 rules_.private_reports = choice<bool>(n, {{"public", false}, {"private", true}});
             }},
            {"scoring", [&](const toml::node& n) { scoring(n); }},
            {"bands", [&](const toml::node& n) { bands(n); }},
            {"categories", [&](const toml::node& n) { categories(n); }},
            {"check-logs", [&](const toml::node& n) {
                 each(table(n), {{"sections", [&](const toml::node& v) { rules_.check_sections = texts(v); }},
                                 {"calls", [&](const toml::node& v) { rules_.check_calls = texts(v); }}});
             }},
            {"deadlines", [&](const toml::node& n) { deadlines(n); }},
            {"disqualified", [&](const toml::node& n) {
                 each(table(n), {{"calls", [&](const toml::node& v) { rules_.disqualified_calls = texts(v); }}});
             }},
            {"uniques",
             [&](const toml::node& n) { rules_.count_uniques = choice<bool>(n, {{"count", true}, {"none", false}}); }},
            {"ranked", [&](const toml::node& n) {
                 each(table(n), {{"calls", [&](const toml::node& v) { rules_.ranked_calls = patterns(v); }}});
             }},
        });
        // These two run last because the file may give its tables in any order: [categories] can
        // stand before the [bands], [period] or [scoring] that it is checked against.
        categories_fit();
        sections_apart();
    }

private:
    using Reader = std::function<void(const toml::node&)>;

    // Every key of the table must be one of `known`.
    static void each(const toml::table& table, const std::map<std::string, Reader, std::less<>>& known) {
        // Going through the file in order means that the first wrong entry in it is the one
        // reported.
        for (const auto& [key, node] : in_file_order(table)) {
            const auto found = known.find(key->str());
            if (found == known.end()) {
                std::string names;
                // The map is sorted, so the message lists the known keys alphabetically.
                for (const auto& [name, reader] : known) names += (names.empty() ? "" : ", ") + name;
                throw Refusal{key->source().begin, "unknown key " + quoted(key->str()) + " (known here: " + names + ")"};
            }
            // The reader may throw a Refusal of its own, which passes through here and ends the
            // reading.
            found->second(*node);
        }
    }

    // The reference points into the parsed file and lasts as long as that does.
    static const toml::table& table(const toml::node& node) {
        if (const toml::table* t = node.as_table()) return *t;
        throw refusal(node, "expected a table");
    }

    static std::string text_of(const toml::node& node) {
        if (const auto* s = node.as_string()) return s->get();
        throw refusal(node, "expected a text in double quotes");
    }

    // Both bounds are allowed values. The range is checked on TOML's 64-bit integer, before the
    // cast to int, so a huge number is refused and not cut short. A value such as 5.0 is a float
    // in TOML and is refused too.
    static int whole(const toml::node& node, int low, int high, const std::string& unit) {
        const auto* n = node.as_integer();
        if (!n || n->get() < low || n->get() > high)
            throw refusal(node, "expected a whole number of " + std::string(unit) + " from " + std::to_string(low) +
                                    " to " + std::to_string(high));
        return static_cast<int>(n->get());
    }

    // The text must equal a name exactly, case included: "Final" is refused where "final" is
    // known. A node that is no text gets the same message, listing the choices.
    template <typename Value>
    static Value choice(const toml::node& node, const std::vector<std::pair<std::string, Value>>& choices) {
        std::string names;
        for (const auto& [name, value] : choices) names += (names.empty() ? "" : ", ") + quoted(name);
        if (const auto* s = node.as_string())
            for (const auto& [name, value] : choices)
                if (s->get() == name) return value;
        throw refusal(node, "expected one of " + names);
    }

    // Calls or patterns of calls: letters, digits, '/', '*' and '?'.
    static std::vector<std::string> patterns(const toml::node& node) {
        // texts() has already refused anything but a list and adds one text per item, so the array
        // below cannot be null and all[n] comes from item n. The texts are in upper case with
        // inner spaces kept, and such a space is then refused here.
        std::vector<std::string> all = texts(node);
        const toml::array& list = *node.as_array();
        for (std::size_t n = 0; n < all.size(); ++n)
            for (const char c : all[n])
                if (!text::is_letter_or_digit(c) && c != '/' && c != '*' && c != '?')
                    throw refusal(*list.get(n), "a call or a pattern of calls holds only letters, digits, '/', '*' "
                                                "(any characters) and '?' (one)");
        return all;
    }

    // One of values, by the name its own folder gives it.
    template <typename Value>
    static Value named(const toml::node& node, std::initializer_list<Value> values, const char* (*name_of)(Value)) {
        // The table of choices is built from name_of, so a value is offered under the name that
        // function gives it.
        std::vector<std::pair<std::string, Value>> choices;
        for (const Value value : values) choices.emplace_back(name_of(value), value);
        return choice<Value>(node, choices);
    }

    static ExchangeRule penalty(const toml::node& node) {
        return choice<ExchangeRule>(node, {{"lose", ExchangeRule::lose}, {"note", ExchangeRule::note}});
    }

    // A list of texts, as rules compare them.
    static std::vector<std::string> texts(const toml::node& node) {
        // An empty list is accepted here; a caller that needs an entry, as categories() does,
        // checks for it.
        const toml::array* list = node.as_array();
        if (!list) throw refusal(node, "expected a list of texts, such as [\"CHECK\", \"CHECKLOG\"]");
        std::vector<std::string> all;
        for (const toml::node& item : *list) {
            // The emptiness test follows rule_text, so a text of blanks alone is refused as well.
            std::string text = rule_text(text_of(item));
            if (text.empty()) throw refusal(item, "an empty text");
            all.push_back(std::move(text));
        }
        return all;
    }

    // A date and time, taken as UTC unless it gives an offset; a date alone
    // is the start of that day, or as the end the end of it.
    static long moment(const toml::node& node, bool end) {
        // Stays empty when utc_minute cannot give a minute; that is reported once, below, for both
        // forms of date.
        std::optional<long> minute;
        if (const auto* d = node.as_date()) {
            // As an end, 2026-09-06 becomes 00:00 on 2026-09-07, 1440 minutes later. A period
            // whose start and end name the same date therefore lasts a whole day and is not taken
            // as empty.
            minute = utc_minute(d->get(), toml::time{0, 0}, 0);
            if (minute && end) *minute += 24L * 60;
        } else if (const auto* t = node.as_date_time()) {
            const toml::date_time& dt = t->get();
            // Moments are kept as whole minutes, so seconds would be lost without a word if they
            // were let through.
            if (dt.time.second != 0 || dt.time.nanosecond != 0)
                throw refusal(node, "a period starts and ends on a whole minute");
            // The offset is in minutes, so +02:00 is passed as 120; a time without one passes 0
            // and is read as UTC.
            minute = utc_minute(dt.date, dt.time, dt.offset ? dt.offset->minutes : 0);
        } else {
            throw refusal(node, "expected a date and time such as 2026-09-05T14:00:00Z");
        }
        if (!minute) throw refusal(node, "a period falls within the years 2000 to 2099");
        return *minute;
    }

    // How much evidence re-reads a log, and what its own QSOs get where
    // its clock is off.
    void profile(const toml::node& node) {
        // Both counts start at 2, so the file cannot let a single QSO or a single partner log
        // re-read a log.
        CrossCheckSettings& m = rules_.matching;
        each(table(node), {
            {"qsos", [&](const toml::node& v) { m.profile_qsos = whole(v, 2, 1000, "matched QSOs"); }},
            {"logs", [&](const toml::node& v) { m.profile_logs = whole(v, 2, 1000, "partner logs"); }},
            {"clock", [&](const toml::node& v) {
                 m.clock = choice<ClockRule>(v, {{"lose", ClockRule::lose}, {"correct", ClockRule::correct}});
             }},
        });
    }

    static Period period_of(const toml::node& node) {
        const toml::table& t = table(node);
        // Optionals tell a key that is missing from one that was read, whichever of the two comes
        // first in the file.
        std::optional<long> start, end;
        each(t, {{"start", [&](const toml::node& n) { start = moment(n, false); }},
                 {"end", [&](const toml::node& n) { end = moment(n, true); }}});
        // With both present, the get("end") on the next line cannot return null. A period of no
        // length is refused there too, so each Period made here has its begin before its end;
        // same_limits relies on that.
        if (!start || !end) throw refusal(t, "a period needs both start and end");
        if (*end <= *start) throw refusal(*t.get("end"), "the period ends before it starts");
        return {*start, *end};
    }

    void period(const toml::node& node) { rules_.matching.period = period_of(node); }

    // The deadlines for the logs: after check-log they are check logs,
    // after last they are refused.
    void deadlines(const toml::node& node) {
        // Either deadline may stand alone. Both are read as starts, so a date alone means 00:00
        // UTC at the beginning of that day, not its end.
        const toml::table& t = table(node);
        each(t, {{"check-log", [&](const toml::node& n) { rules_.check_log_from = moment(n, false); }},
                 {"last", [&](const toml::node& n) { rules_.refused_from = moment(n, false); }}});
        // Equal deadlines pass: then no time is left between them in which a log would become a
        // check log.
        if (rules_.check_log_from && rules_.refused_from && *rules_.refused_from < *rules_.check_log_from)
            throw refusal(*t.get("last"), "the last deadline comes before the check-log one");
    }

    void scoring(const toml::node& node) {
        each(table(node), {
            {"rule",
             [&](const toml::node& n) {
                 rules_.matching.rule =
                     named(n, {scoring::Rule::iaru, scoring::Rule::km, scoring::Rule::rsgb}, scoring::rule_name);
             }},
            {"squares",
             [&](const toml::node& n) {
                 // The bonus is read by its own key whatever is chosen here, so the two may come
                 // in either order.
                 rules_.scoring = choice<Scoring>(n, {{"none", Scoring::points},
                                                      {"multiply", Scoring::squares_times},
                                                      {"bonus", Scoring::square_bonus}});
             }},
            {"bonus", [&](const toml::node& n) { rules_.square_bonus = whole(n, 0, 1000000, "points"); }},
        });
    }

    // The keys of a table in the order the file gives them (toml++ keeps
    // them sorted), so that of two clashing entries the later is blamed.
    static std::vector<std::pair<const toml::key*, const toml::node*>> in_file_order(const toml::table& table) {
        // The entries point into the table and are valid only while the parsed file lives.
        std::vector<std::pair<const toml::key*, const toml::node*>> entries;
        for (const auto& [key, value] : table) entries.emplace_back(&key, &value);
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            const toml::source_position x = a.first->source().begin, y = b.first->source().begin;
            // The column decides between keys on one line, as in an inline table { start = ...,
            // end = ... }.
            return x.line != y.line ? x.line < y.line : x.column < y.column;
        });
        return entries;
    }

    void bands(const toml::node& node) {
        for (const auto& [key, value] : in_file_order(table(node))) {
            // The key is turned into MHz, with 0 for a band that is not known.
            const int band = edi::edi_band_mhz(key->str());
            if (band == 0)
                throw Refusal{key->source().begin, "band " + quoted(key->str()) +
                                                       " is no band qrbtally knows (give MHz, such as 144 or 1296)"};
            // TOML itself refuses a key written twice, but two spellings of one band are different
            // keys to it, so the bands are compared by their MHz.
            if (std::any_of(rules_.bands.begin(), rules_.bands.end(), [&](const BandRule& b) { return b.band == band; }))
                throw Refusal{key->source().begin, "band " + quoted(key->str()) + " is given twice"};
            rules_.bands.push_back({band, whole(*value, 1, 1000, "the band's multiplier")});
        }
        // This concerns a table that is there but empty. Without any [bands] table the list stays
        // empty too, and categories_fit then lets a category name any known band.
        if (rules_.bands.empty()) throw refusal(node, "a [bands] table needs at least one band");
    }

    // A category: NAME = [sections], or a table of its own.
    void categories(const toml::node& node) {
        for (const auto& [key, value] : in_file_order(table(node))) {
            Category category;
            category.name = std::string(key->str());
            // The node of the whole category is kept for later refusals; the band, period and
            // counted nodes are filled in as their keys are read.
            Places places{value, {}, nullptr};
            if (value->is_array()) {
                category.sections = texts(*value);
            } else {
                // Tells a missing sections key from an empty list: the first is refused after the
                // keys are read, the second by the test that both forms of category share.
                bool sections = false;
                // Collected first and judged together by time_limit, since whether one of them is
                // allowed depends on the others and the keys come in any order.
                std::optional<int> hours, periods, pause;
                std::optional<bool> best;
                each(table(*value), {
                    {"sections", [&](const toml::node& n) { category.sections = texts(n); sections = true; }},
                    {"bands", [&](const toml::node& n) { category.bands = category_bands(n, places.bands); }},
                    {"total",
                     [&](const toml::node& n) {
                         category.total = choice<Total>(n, {{"band", Total::band}, {"sum", Total::sum}});
                     }},
                    {"hours", [&](const toml::node& n) { hours = whole(n, 1, 168, "hours"); }},
                    {"periods", [&](const toml::node& n) { periods = whole(n, 1, 24, "periods"); }},
                    {"pause", [&](const toml::node& n) { pause = whole(n, 1, 168, "hours"); }},
                    {"counted",
                     [&](const toml::node& n) {
                         best = choice<bool>(n, {{"first", false}, {"best", true}});
                         // The node is noted for "first" as well as "best". categories_fit
                         // dereferences it only where best is set, which takes this key.
                         places.counted = &n;
                     }},
                    {"period",
                     [&](const toml::node& n) {
                         category.period = period_of(n);
                         places.period = &n;
                     }},
                });
                if (!sections) throw refusal(*value, "a category needs its sections = [the PSect values that enter it]");
                category.limit = time_limit(*value, hours, periods, pause, best);
            }
            if (category.sections.empty()) throw refusal(*value, "a category no PSect enters");
            // The category and its places are added together, so index c means the same category
            // in rules_.categories and in places_.
            rules_.categories.push_back(std::move(category));
            places_.push_back(std::move(places));
        }
    }

    // Adds to `at` one node per band, in the order of the list returned, so that categories_fit
    // can blame the very item of a band that the contest lacks.
    static std::vector<int> category_bands(const toml::node& node, std::vector<const toml::node*>& at) {
        const toml::array* list = node.as_array();
        if (!list || list->empty()) throw refusal(node, "expected a list of bands, such as [\"144\", \"432\"]");
        std::vector<int> bands;
        for (const toml::node& item : *list) {
            const std::optional<int> band = band_of(item);
            if (!band)
                throw refusal(item, "expected a band qrbtally knows, in MHz or as a PBand gives it (\"144\", \"70cm\")");
            // Compared in MHz, so 144 and "144" in one list count as the same band given twice.
            if (std::find(bands.begin(), bands.end(), *band) != bands.end()) throw refusal(item, "a band given twice");
            bands.push_back(*band);
            at.push_back(&item);
        }
        return bands;
    }

    static std::optional<int> band_of(const toml::node& node) {
        // Stays 0, and so gives no band, when the node is neither a text nor an integer.
        int band = 0;
        if (const auto* s = node.as_string()) band = edi::edi_band_mhz(s->get());
        // An unquoted 144 is read like "144". Numbers outside 1 to 999999 are taken as no band
        // without being looked up.
        if (const auto* n = node.as_integer())
            band = n->get() > 0 && n->get() < 1000000 ? edi::edi_band_mhz(std::to_string(n->get())) : 0;
        if (band == 0) return std::nullopt;
        return band;
    }

    // Turns a category's hours, periods, pause and counted into one limit in minutes, or none when
    // hours is absent. With hours = 6, periods = 2 and pause = 2 the result is 360 minutes, 2
    // periods, a pause of 120 and best false.
    static std::optional<TimeLimit> time_limit(const toml::node& at, std::optional<int> hours,
                                               std::optional<int> periods, std::optional<int> pause,
                                               std::optional<bool> best) {
        // The other three mean nothing without hours, so giving one alone is refused instead of
        // being ignored.
        if (!hours) {
            if (periods || pause || best)
                throw refusal(at, "periods, pause and counted limit an entry's hours: give hours too");
            return std::nullopt;
        }
        TimeLimit limit{*hours * 60, periods.value_or(1), 0};
        // An absent periods counts as 1, so a pause without periods is refused by the next check.
        if (limit.periods > 1 && !pause)
            throw refusal(at, "an entry of several periods needs the pause between them (pause = hours)");
        if (limit.periods == 1 && pause) throw refusal(at, "a pause parts periods: give periods = 2 or more");
        limit.pause = pause.value_or(0) * 60;
        limit.best = best.value_or(false);
        return limit;
    }

    // A category's bands are bands of the contest, its period within the
    // contest's.
    void categories_fit() const {
        // Runs over finished categories and uses places_[c] to point back into the file, which
        // must still be in memory.
        for (std::size_t c = 0; c < rules_.categories.size(); ++c) {
            const Category& category = rules_.categories[c];
            // Skipped when the contest lists no bands or the category names none, as either means
            // no restriction.
            for (std::size_t b = 0; b < category.bands.size() && !rules_.bands.empty(); ++b)
                if (std::none_of(rules_.bands.begin(), rules_.bands.end(),
                                 [&](const BandRule& r) { return r.band == category.bands[b]; }))
                    throw refusal(*places_[c].bands[b], "band " + std::to_string(category.bands[b]) +
                                                            " is no band of this contest's [bands]");
            // The best periods are the QSOs' points summed; with squares a
            // QSO's worth hangs on the others, which that sum cannot see.
            if (category.limit && category.limit->best && rules_.scoring != Scoring::points)
                throw refusal(*places_[c].counted, "counted = \"best\" sums the QSOs' points, which squares "
                                                   "scoring does not: give counted = \"first\" or [scoring] squares = \"none\"");
            // A category's period may equal the contest's, since only going beyond a bound is
            // refused. If the contest has no period there is nothing to compare with.
            const std::optional<Period>& whole_contest = rules_.matching.period;
            if (category.period && whole_contest &&
                (category.period->begin < whole_contest->begin || category.period->end > whole_contest->end))
                throw refusal(*places_[c].period, "a category's period lies within the contest's [period]");
        }
    }

    // An empty list stands for all bands, so it meets any other list.
    static bool bands_meet(const Category& a, const Category& b) {
        if (a.bands.empty() || b.bands.empty()) return true;
        return std::any_of(a.bands.begin(), a.bands.end(),
                           [&](int band) { return std::find(b.bands.begin(), b.bands.end(), band) != b.bands.end(); });
    }

    static bool same_limits(const Category& a, const Category& b) {
        // An absent limit becomes all zeros, which no limit read from the file can equal: hours
        // start at 1, so its minutes are at least 60.
        const auto limit = [](const Category& c) {
            return c.limit ? std::make_tuple(c.limit->minutes, c.limit->periods, c.limit->pause, c.limit->best)
                           : std::make_tuple(0, 0, 0, false);
        };
        const auto period = [](const Category& c) {
            // Zeros for no period cannot be mistaken for a real one, whose end is later than its
            // begin.
            return c.period ? std::make_pair(c.period->begin, c.period->end) : std::make_pair(0L, 0L);
        };
        return limit(a) == limit(b) && period(a) == period(b);
    }

    // A PSect value names the check logs or categories that can all hold a
    // log of it: on a band two of them take, one ranks each band and the
    // other the sum, and both limit its QSOs alike (a log's QSOs score one
    // way).
    void sections_apart() const {
        // Check sections are compared by letters and digits alone, as is_check_log does, so a
        // category's "CHECK LOG" clashes with a check section "CHECK-LOG". Between categories the
        // PSect texts must be equal as rule_text left them.
        std::set<std::string> check;
        for (const std::string& s : rules_.check_sections) check.insert(check_section_text(s));
        std::map<std::string, std::size_t> first;  // PSect -> a category holding it
        for (std::size_t c = 0; c < rules_.categories.size(); ++c) {
            const Category& category = rules_.categories[c];
            for (const std::string& s : category.sections) {
                if (check.contains(check_section_text(s)))
                    throw refusal(*places_[c].at, "PSect " + quoted(s) + " is also in the check logs");
                // The first category to hold a PSect has nothing to clash with. The map only
                // answers whether the value was seen before; its index is not read.
                if (first.emplace(s, c).second) continue;
                // All earlier categories are searched, not just the first holder, because several
                // may share a PSect rightly. Stopping before c means that a value repeated within
                // one category is no clash.
                for (std::size_t o = 0; o < c; ++o) {
                    const Category& other = rules_.categories[o];
                    if (std::find(other.sections.begin(), other.sections.end(), s) == other.sections.end() ||
                        !bands_meet(category, other))
                        continue;
                    const std::string clash = "PSect " + quoted(s) + " is also in category " + quoted(other.name);
                    // Two categories with total = "band" that share a PSect and the band 144 are
                    // refused. If one of them has total = "sum", they pass, provided that their
                    // period and hours are the same.
                    if (other.total == category.total)
                        throw refusal(*places_[c].at, clash + ", which ranks its bands alike");
                    if (!same_limits(category, other))
                        throw refusal(*places_[c].at, clash + ", whose period or hours differ");
                }
            }
        }
    }

    // Where a category's parts are in the file, for what is refused later.
    struct Places {
        // These point into the parsed file, so a RulesReader must not be used once that is gone.
        const toml::node* at;
        // One node per entry of the category's bands, in the same order.
        std::vector<const toml::node*> bands;
        const toml::node* period;
        const toml::node* counted = nullptr;
    };

    ContestRules& rules_;
    // Parallel to rules_.categories: categories() adds to both at once.
    std::vector<Places> places_;
};

}  // namespace

// The pattern must cover the whole call, not a part of it. Letters are compared as they are, so
// both sides need the same case; the patterns from the rules file are in upper case.
bool call_matches(std::string_view pattern, std::string_view call) {
    // The greedy match with one point to return to, as glob matchers do:
    // after a '*' a failed match retries one character further on.
    std::size_t p = 0, c = 0, star = std::string_view::npos, resume = 0;
    while (c < call.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == call[c])) {
            ++p;
            ++c;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The '*' first takes no characters at all, and both places are remembered so that it
            // can take more later.
            star = p++;
            resume = c;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            c = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over match nothing, so "DL*" matches "DL"; any other character left over means
    // that the call was too short.
    return p == pattern.size();
}

// The form in which the rules' texts are compared: upper case, each run of blanks made one space,
// none at the ends. "  single   op " becomes "SINGLE OP".
std::string rule_text(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (text::is_space(c)) {
            // A blank is added only after some other character, which drops the leading ones and
            // shortens a run to one.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += text::upper(c);
        }
    }
    // Runs are already one space long, so removing one is enough.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A looser form than rule_text, without blanks or punctuation: "Check-Log" and "check log" both
// become "CHECKLOG".
std::string check_section_text(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (text::is_letter_or_digit(c)) out += text::upper(c);
    return out;
}

// A log is a check log by its section or by its call; either is enough.
bool is_check_log(const ContestRules& rules, std::string_view section, std::string_view call) {
    const std::string letters = check_section_text(section);
    // A section without letters or digits matches no entry. Without this test it would equal any
    // listed text that also reduces to nothing.
    const auto named = [&](const std::string& s) { return !letters.empty() && check_section_text(s) == letters; };
    // The calls are compared whole, not through call_matches, so a '*' in this list is no
    // wildcard.
    return std::any_of(rules.check_sections.begin(), rules.check_sections.end(), named) ||
           std::find(rules.check_calls.begin(), rules.check_calls.end(), rule_text(call)) != rules.check_calls.end();
}

// Reading the file and judging its text report through the same `problem`, so a caller has one
// message to show whichever of them failed.
std::optional<ContestRules> read_rules(const std::string& path, std::string& problem, std::FILE* standard_input) {
    return read_manager_file(path, standard_input, "rules file", problem,
                             [&](std::string_view text, const std::string& name) {
                                 return rules_of_text(text, name, problem);
                             });
}

std::optional<ContestRules> rules_of_text(std::string_view text, const std::string& path, std::string& problem) {
    ContestRules rules;
    // Kept so that the rules know the name of the file they came from; the same name goes into the
    // messages.
    rules.file = path;
    const auto place = [&](const toml::source_position& at, std::string_view what) { problem = placed(path, at, what); };
    // Checked before toml::parse is given the text, so one nested too deep is refused without
    // being parsed.
    if (std::optional<std::string> deep = nested_too_deep(text, path, "rules file")) {
        problem = std::move(*deep);
        return std::nullopt;
    }
    try {
        // Must outlive the reader on the next line, which keeps pointers to its nodes until its
        // last checks are done.
        const toml::table top = toml::parse(text, path);
        RulesReader(rules).read(top);
    } catch (const toml::parse_error& error) {
        // Text that is not TOML and keys that break a rule end alike: a message with its place,
        // and no rules at all, not even those already read.
        place(error.source().begin, error.description());
        return std::nullopt;
    } catch (const Refusal& refused) {
        place(refused.at, refused.what);
        return std::nullopt;
    }
    return rules;
}

}  // namespace qrb::crosscheck
