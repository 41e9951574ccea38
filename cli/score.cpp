// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/score.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/endoutput.h"
#include "cli/options.h"
#include "cli/readlogs.h"
#include "crosscheck/scorecheck.h"
#include "edi/batchlog.h"
#include "edi/linereader.h"
#include "flow/scoreprint.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/tempfiles.h"
#include "record/limits.h"
#include "report/map.h"
#include "report/scoremap.h"
#include "report/site.h"
#include "scoring/points.h"
#include "text/ascii.h"
#include "text/printable.h"
#include "text/whole.h"

namespace qrb::cli {

// The words of "qrbtally score": its help text and its options.
namespace {

// Scores the contest logs of one input, either as the printed log or, with --check, as rows and a
// summary. The options are parsed and checked first; the input is then read whole, and each log in
// turn gets a plan (home, band and rule) from the options and its own header before it is written
// and, if asked for, mapped. Run carries what one log must know of those before it, and Messages
// holds the words about lines until they can be said in order. The exit status comes from both:
// whether anything was written, and whether anything was flagged.
constexpr const char* usage_text =
    "Usage: qrbtally score [--home LOCATOR] [--band MHZ] [--rule rsgb|km|iaru] [--per-page N]\n"
    "                      [--call CALL] [--locator LOCATOR] [--section SECTION]\n"
    "                      [--map FILE.svg] [FILE|-]\n"
    "       qrbtally score --check [--summary] [--rule rsgb|km|iaru] [--multiplier N]\n"
    "                      [--calls iaru|distinct] [--home LOCATOR] [--band MHZ]\n"
    "                      [--call CALL] [--locator LOCATOR] [--section SECTION]\n"
    "                      [--map FILE.svg] [FILE|-]\n"
    "\n"
    "Reads a contest log and writes its printed log to standard output: the\n"
    "header, one line per contact with duplicates marked, page totals and the\n"
    "total score, exactly as the interactive program prints them.\n"
    "\n"
    "The log is one contact per line, \"CALLSIGN LOCATOR\" (the locator may be\n"
    "NIL; blank lines and lines starting with # are skipped), or an EDI\n"
    "(REG1TEST) file, whose PWWLo= and PBand= give the home locator and the\n"
    "band unless --home and --band are given. An EDI file may hold several\n"
    "logs (one per band): each is scored on its own, one after the other.\n"
    "An ADIF or Cabrillo file (told apart by what it holds, not by its name)\n"
    "is read the same way, the QSOs of each band as that band's log; one that\n"
    "gives no station call (STATION_CALLSIGN or OPERATOR, CALLSIGN:) or no\n"
    "station locator (MY_GRIDSQUARE, GRID-LOCATOR:) is not scored unless\n"
    "--call and --locator (or --home) give them.\n"
    "\n"
    "  --home LOCATOR  the home station's six-character locator, over the log's\n"
    "  --band MHZ      50, 70, 144 (the default), 432 or 1296, over the log's;\n"
    "                  an ADIF record without BAND or FREQ is of this band\n"
    "  --call CALL, --locator LOCATOR, --section SECTION\n"
    "                  the station's call, locator and section for an ADIF or\n"
    "                  Cabrillo log that does not give them; the file's own\n"
    "                  fields come first\n"
    "  --rule RULE     rsgb: the screen's RSGB distance bands (the default for\n"
    "                        a plain list)\n"
    "                  km:   one point per whole km, as the screen scores it\n"
    "                  iaru: the EDI loggers' rule (the default for an EDI\n"
    "                        log, whose claims are by it): the distance\n"
    "                        between the centres of the locators in double\n"
    "                        precision at 111.2 km per degree, cut to whole\n"
    "                        km, plus 1; four-character locators are measured\n"
    "                        from the centre of the square (with --check). In\n"
    "                        the printed log each line's km and points and the\n"
    "                        totals are the rule's, the layout the same.\n"
    "  --per-km        the same as --rule km\n"
    "  --per-page N    page totals every N contacts: 25, 30, 35 or 40\n"
    "  --check         instead of the printed log, one tab-separated row per\n"
    "                  QSO: line, call, locator, km, points (ours, under the\n"
    "                  rule), claimed (the file's QSO points), note; then a\n"
    "                  summary of the header's claims (CQSOs, CQSOP, CToSc,\n"
    "                  CODXC) beside ours. The rule is iaru for an EDI file\n"
    "                  and rsgb for a list unless --rule is given.\n"
    "  --summary       only with --check: the summary alone\n"
    "  --multiplier N  only with --check: every QSO's points times N (1 to 1000)\n"
    "  --calls RULE    only with --check: which calls are one station for dupes:\n"
    "                  iaru (the default): a prefix or suffix (/P, DL/) makes\n"
    "                  no other station; distinct: every call as written\n"
    "  --map FILE.svg  also draw the log's map into FILE.svg: centred on the home\n"
    "                  locator, distance and bearing true from the centre, one\n"
    "                  line per QSO in the colour of what the score says of it\n"
    "                  (scores, dupe, ERROR record, ...). A file of several logs\n"
    "                  gives one map each, the band put before the extension\n"
    "                  (FILE-144.svg, FILE-432.svg; a second log of a band\n"
    "                  FILE-144-2.svg). Standard output is the same as without it\n"
    "\n"
    "A band above 1296 MHz is scored under the km and iaru rules (the printed\n"
    "log holds bands up to 24 GHz); the rsgb rule knows the screen's bands only.\n"
    "Messages go to standard error as FILE:LINE: what, bytes that are not\n"
    "printable shown as \\xHH; so are those of the printed log on a terminal\n"
    "(to a file or a pipe it is written byte for byte).\n"
    "\n"
    "Exit status: 0 everything scored; 1 scored, but lines were skipped or\n"
    "flagged (or the output could not be written); 2 a usage error, an\n"
    "unreadable input (a directory, a file that is not text, one larger than\n"
    "any log) or nothing to score.\n";

// Why a home locator cannot be scored from, or "".
std::string home_problem(const std::string& home) {
    // NIL is accepted as the locator of a contact, so it has to be turned away separately for a
    // home, which distances are measured from.
    return text::uppercase(home) == "NIL" ? "locator 'NIL' is not a place" : scoring::screen_locator_problem(home);
}

// Returns at the first problem, with settings filled in up to that point, so they are of use only
// when the text is empty. Noting --help does not end the checks: a bad value beside it still gives
// its message.
std::string parse_score_options(int argc, char** argv, ScoreSettings& settings, bool& help) {
    static const std::vector<KnownOption> known = {
        {"--home", "a locator"},
        {"--band", "a value in MHz (50, 70, 144, 432 or 1296)"},
        {"--rule", "rsgb, km or iaru"},
        {"--per-km", ""},
        {"--per-page", "25, 30, 35 or 40"},
        {"--check", ""},
        {"--summary", ""},
        {"--multiplier", "a whole number from 1 to 1000"},
        {"--calls", "iaru or distinct"},
        {"--map", "a file name"},
        {"--call", "a call"},
        {"--locator", "a locator"},
        {"--section", "a section"},
    };
    ParsedWords parsed;
    if (std::string problem = parse_words(argc, argv, known, parsed); !problem.empty()) return problem;
    help = parsed.help;
    if (parsed.words.size() > 1) return "give one log: FILE, or - for standard input";
    if (!parsed.words.empty()) settings.name = parsed.words[0];
    if (const auto home = parsed.value("--home")) {
        settings.home = *home;
        // Checked here as well as in plan_log(), so that a bad --home is refused before any input
        // is opened.
        if (const std::string problem = home_problem(settings.home); !problem.empty())
            return "--home takes a six-character locator: " + problem;
    }
    if (const auto band = parsed.value("--band")) {
        const std::optional<int> mhz = band_number(*band);
        if (!mhz) return "--band takes " + std::string(band_choices) + ", not '" + text::printable(*band) + "'";
        // A band of 0 in settings means that none was given; plan_log() relies on it.
        settings.band = *mhz;
    }
    if (const auto rule = parsed.value("--rule")) {
        settings.rule = scoring::rule_named(*rule);
        if (!settings.rule) return "--rule takes rsgb, km or iaru, not '" + text::printable(*rule) + "'";
    }
    // --per-km beside --rule km says the same thing twice and is accepted; beside rsgb or iaru it
    // is refused rather than one of the two quietly winning.
    if (parsed.has("--per-km")) {
        if (settings.rule && settings.rule != scoring::Rule::km)
            return std::string("--per-km and --rule ") + scoring::rule_name(*settings.rule) + " disagree";
        settings.rule = scoring::Rule::km;
    }
    if (const auto perpage = parsed.value("--per-page")) {
        const std::optional<int> n = text::whole_number(*perpage, 25, 40);
        // The range check and the division by 5 together leave 25, 30, 35 and 40: 32 is in range
        // but leaves a remainder of 2.
        if (!n || *n % 5 != 0) return "--per-page takes 25, 30, 35 or 40, not '" + text::printable(*perpage) + "'";
        settings.perpage = *n;
    }
    if (const auto multiplier = parsed.value("--multiplier")) {
        const std::optional<int> n = text::whole_number(*multiplier, 1, 1000);
        if (!n) return "--multiplier takes a whole number from 1 to 1000, not '" + text::printable(*multiplier) + "'";
        settings.multiplier = *n;
    }
    if (const auto calls = parsed.value("--calls")) {
        const std::optional<edi::CallIdentity> identity = edi::identity_named(*calls);
        if (!identity) return "--calls takes iaru or distinct, not '" + text::printable(*calls) + "'";
        settings.identity = *identity;
    }
    if (const auto map = parsed.value("--map")) {
        // An empty name is refused because an empty settings.map is how the scoring tells that no
        // map is wanted.
        if (map->empty()) return "--map takes a file name";
        settings.map = *map;
    }
    // Has to run before --home is copied into the defaults below: a locator given with --locator
    // is then already in place and is kept.
    if (std::string problem = station_defaults(parsed, settings.defaults); !problem.empty()) return problem;
    // A home given is the station's locator too, so that the reader does
    // not ask for one.
    if (!settings.home.empty() && settings.defaults.locator.empty()) settings.defaults.locator = text::uppercase(settings.home);
    settings.summary_only = parsed.has("--summary");
    settings.check = parsed.has("--check");
    // These options act on the check alone, so without --check they are refused instead of being
    // ignored.
    if (!settings.check) {
        if (settings.summary_only) return "--summary goes with --check";
        if (parsed.has("--multiplier")) return "--multiplier goes with --check";
        if (parsed.has("--calls")) return "--calls goes with --check";
    }
    return {};
}

}  // namespace

namespace {

// A word about a line of the log.
struct Said {
    long line;
    std::string text;
};

// The words about one input, said in the order of its lines: any word
// makes the status 1.
class Messages {
public:
    Messages(std::FILE* err, const std::string& name) : err_(err), name_(name == "-" ? "<stdin>" : name) {}
    // Only holds the word: nothing is written, and the status is not touched, until flush().
    void add(long line, std::string text) { held_.push_back({line, std::move(text)}); }
    // The held words in the order of their lines.
    void flush() {
        // Problems from the reader are added before those found while the contacts are picked, so
        // the lines arrive out of order. The sort is stable: two words about one line stay in the
        // order they were added.
        std::stable_sort(held_.begin(), held_.end(), [](const Said& a, const Said& b) { return a.line < b.line; });
        for (const Said& said : held_) text::report_line(err_, name_, said.line, said.text);
        // The flag outlasts the flush, so a word about the first log still counts after the last;
        // the held words are dropped so that the next log does not say them again.
        flagged_ = flagged_ || !held_.empty();
        held_.clear();
    }
    // Written at once, ahead of anything still held, and without setting the flag: the caller sets
    // it, or returns a failing status itself.
    void now(long line, const std::string& text) { text::report_line(err_, name_, line, text); }
    // A word about the run rather than the log.
    void command(const std::string& text) { std::fprintf(err_, "qrbtally score: %s\n", text::printable(text).c_str()); }
    bool flagged() const { return flagged_; }
    // For trouble said through now() or command(), which leave the flag alone.
    void flag() { flagged_ = true; }

private:
    std::FILE* err_;
    std::string name_;
    std::vector<Said> held_;
    bool flagged_ = false;
};

// What one log is scored with, once its header and the options are taken
// together; nothing (after saying why) when it cannot be scored.
struct LogPlan {
    std::string home;
    int band = 144;
    scoring::Rule rule = scoring::Rule::rsgb;
};

// The checks run from what the log lacks to what the rule and the output can take, and the first
// one that fails ends the plan. Its reason is said with now(), so it comes before the held
// problems of the same log, which score_one() flushes afterwards.
std::optional<LogPlan> plan_log(const ScoreSettings& settings, const edi::EdiLog& log, edi::LogFormat format,
                                Messages& messages) {
    LogPlan plan;
    const long at = log.line;
    // True for ADIF and Cabrillo too: it means any known log format as against a plain list.
    const bool edi = format != edi::LogFormat::none;
    // An ADIF or Cabrillo log without the station's call or locator is not
    // scored: its reader has said which field is missing and which option
    // gives it.
    if ((format == edi::LogFormat::adif || format == edi::LogFormat::cabrillo) &&
        (log.header.value("PCall").empty() || log.header.value("PWWLo").empty()))
        return std::nullopt;
    // An EDI log is a Region 1 log, claimed by the iaru rule; a plain list
    // is the screen's.
    plan.rule = settings.rule.value_or(edi ? scoring::Rule::iaru : scoring::Rule::rsgb);
    // --home wins over the header. Upper case is set here once, for the scoring, the map and the
    // printed log alike.
    plan.home = text::uppercase(settings.home.empty() ? log.header.value("PWWLo") : settings.home);
    if (plan.home.empty()) {
        messages.now(at,
                     edi ? "no home locator (PWWLo=): give --home LOCATOR" : "no home locator: give --home LOCATOR");
        return std::nullopt;
    }
    if (const std::string problem = home_problem(plan.home); !problem.empty()) {
        // A bad --home is refused with the options: this one is the file's.
        const edi::EdiField* field = log.header.find("PWWLo");
        messages.now(field ? field->line : at, "home " + problem);
        return std::nullopt;
    }
    // A log that mixes bands has no single band to score by, so the header's is not trusted;
    // --band settles it for the whole log.
    if (log.several_bands && !settings.band) {
        messages.now(at, "this log names more than one band: give one log per band, or --band");
        return std::nullopt;
    }
    const std::string band_text = log.header.value("PBand");
    // The option comes first, then the header, then 144 when the header names no band. A header
    // text that is not understood gives 0 and is refused next, not scored as 144.
    plan.band = settings.band ? settings.band : band_text.empty() ? 144 : edi::edi_band_mhz(band_text);
    // Only a PBand that is present and not empty can lead here, since the option is not 0 and a
    // missing band became 144. That is why the field's line is read without a test for null.
    if (plan.band == 0) {
        messages.now(log.header.find("PBand")->line,
                     "PBand=" + band_text + " names no band qrbtally knows; give --band");
        return std::nullopt;
    }
    // Where the band changes nothing, any band is scored; the printed log
    // keeps the band in a 16-bit field.
    if (!scoring::known_band(plan.band) && plan.rule == scoring::Rule::rsgb) {
        messages.now(at, "PBand=" + band_text + " is above 1296 MHz: the rsgb rule is for the screen's bands; give "
                         "--rule km or iaru");
        return std::nullopt;
    }
    // 32767 is the largest value of an int16_t, which the band is cast to for printing; 47000
    // would come out as -18536. The check keeps the band as an int and needs no such limit.
    if (!settings.check && plan.band > 32767) {
        messages.now(at, "PBand=" + band_text + " is above what the printed log holds (24 GHz); give --check");
        return std::nullopt;
    }
    return plan;
}

// Why the callsign field would not take the call, or "".
std::string callsign_problem(const std::string& call) {
    if (call.size() > record::call_length) return "callsign '" + call + "' is longer than 13 characters";
    // Read as unsigned char, so bytes from 128 up pass. As a signed char they would be negative,
    // fall below 32 and be taken for control characters.
    for (unsigned char ch : call)
        if (ch < 32 || ch == 127) return "callsign '" + call + "' holds a control character";
    return "";
}

// The contacts the printed log can hold, the others said and left out;
// contact_of gets for each record its contact's index, -1 when left out.
std::vector<flow::TypedContact> typed_contacts(const edi::EdiLog& log, bool edi, Messages& messages,
                                               std::vector<long>& contact_of) {
    std::vector<flow::TypedContact> contacts;
    contacts.reserve(std::min<std::size_t>(log.qsos.size(), record::max_contacts));
    // Every record starts as left out, so the paths below that skip one need not write to it.
    contact_of.assign(log.qsos.size(), -1);
    long over_limit = 0;  // contacts after the log is full
    long first_over = 0;
    for (std::size_t q = 0; q < log.qsos.size(); ++q) {
        const edi::EdiQso& qso = log.qsos[q];
        // Once the log is full the remaining records are counted without being looked at, so a bad
        // one among them gets no message of its own.
        if (contacts.size() == record::max_contacts) {
            // The count is compared before it goes up, so the line kept is that of the first
            // record over the limit.
            if (over_limit++ == 0) first_over = qso.line;
            continue;
        }
        std::string locator = qso.locator;
        std::string problem =
            qso.error ? "the call is ERROR, the logger's mark of a bad record" : callsign_problem(qso.call);
        // Only a log of a known format may lack the locator; in a plain list an empty one goes on
        // to the locator check as it is. The contact is kept, but the word added here still makes
        // the exit status 1.
        if (problem.empty() && edi && locator.empty()) {
            locator = "NIL";
            messages.add(qso.line, "no received locator; logged as NIL");
        }
        // Tested only when the call was accepted, so a record gets one reason for being skipped.
        if (problem.empty()) problem = scoring::screen_locator_problem(locator);
        if (!problem.empty()) {
            messages.add(qso.line, problem + "; skipped");
            continue;
        }
        // Taken before the push, when the size is the index the new contact is about to get.
        contact_of[q] = static_cast<long>(contacts.size());
        contacts.push_back({qso.call, text::uppercase(locator)});
    }
    // One message covers them all, at the line of the first: with three records over the limit it
    // says "this one and the 2 after it are skipped".
    if (over_limit > 0)
        messages.add(first_over, "the log already holds " + std::to_string(record::max_contacts) +
                                     " contacts: this one" +
                                     (over_limit == 1 ? std::string(" is skipped")
                                                      : " and the " + std::to_string(over_limit - 1) +
                                                            " after it are skipped"));
    return contacts;
}

// Both stay false for a log without a plan or without contacts; score_stream() then goes on to the
// next log. A failed output ends the run.
struct Outcome {
    bool scored = false;     // something was scored and written
    bool failed = false;     // the output could not be written
};

// Where the logs of one input are scored: whether it is EDI, whether it
// holds several logs, and whether one of them has been written already.
struct Run {
    bool edi = false;
    edi::LogFormat format = edi::LogFormat::none;
    bool several = false;
    // Decides whether a blank line goes before the next check, and at the end whether there was
    // anything to score.
    bool written = false;
    // Counts from 1 for each band, since drawing raises it before use; the second map of a band is
    // what gets a number in its name.
    std::map<int, int> maps_of_band;  // maps drawn so far, by band
    int input = -1;  // the regular file read, never to be replaced by a map; -1 for a stream
};

// A log with nothing to score writes nothing, not even its header; among
// several logs it is said, so that none is passed over unseen.
void nothing_in(const edi::EdiLog& log, const Run& run, Messages& messages) {
    if (run.several) messages.add(log.line, "this log holds no contact to score");
    messages.flush();
}

// What the check rows say of each QSO, as its map shows it.
std::vector<report::MarkedQso> checked_marks(const edi::EdiLog& log, const std::vector<crosscheck::ScoredQso>& rows) {
    std::vector<report::MarkedQso> marks;
    marks.reserve(rows.size());
    // Rows and records are matched by position, so rows must hold one entry for each QSO in the
    // log's order.
    for (std::size_t q = 0; q < rows.size(); ++q) {
        const crosscheck::ScoredQso& row = rows[q];
        report::ScoreMark mark = report::ScoreMark::scores;
        // The first test that holds decides. An error or a dupe that also does not count is shown
        // as what it is and not as not_scored, while dupe_flag and square appear only on rows that
        // count.
        if (row.kind == edi::RecordKind::error) mark = report::ScoreMark::error;
        else if (row.kind == edi::RecordKind::dupe) mark = report::ScoreMark::dupe;
        else if (!row.counts) mark = report::ScoreMark::not_scored;
        else if (row.dupe_flag) mark = report::ScoreMark::dupe_flag;
        else if (row.square) mark = report::ScoreMark::square;
        marks.push_back({log.qsos[q].call, log.qsos[q].locator, mark});
    }
    return marks;
}

// What the printed log made of each record: a contact it scored or marked
// a duplicate, an ERROR record or one it left out.
std::vector<report::MarkedQso> printed_marks(const edi::EdiLog& log, const std::vector<long>& contact_of,
                                             const std::vector<bool>& dupes) {
    std::vector<report::MarkedQso> marks;
    marks.reserve(log.qsos.size());
    for (std::size_t q = 0; q < log.qsos.size(); ++q) {
        const long contact = contact_of[q];
        // Stands for a record with no contact, whose index is -1, and for a contact that dupes has
        // no entry for.
        report::ScoreMark mark = report::ScoreMark::not_scored;
        // Asked first because an ERROR record was left out of the contacts: by its index alone it
        // would be shown as not_scored.
        if (log.qsos[q].error) mark = report::ScoreMark::error;
        else if (contact >= 0 && static_cast<std::size_t>(contact) < dupes.size())
            mark = dupes[static_cast<std::size_t>(contact)] ? report::ScoreMark::dupe : report::ScoreMark::scores;
        marks.push_back({log.qsos[q].call, log.qsos[q].locator, mark});
    }
    return marks;
}

// Draws the log's map into its file, written whole under a temporary name
// and renamed; never over the log being read.
void draw_log_map(const ScoreSettings& settings, const edi::EdiLog& log, const LogPlan& plan,
                  const std::vector<report::MarkedQso>& marks, Run& run, Messages& messages) {
    // The band's count goes up before the path is tested, so a map that is then refused still uses
    // up its number. Two logs on 144 MHz into FILE.svg give FILE-144.svg and FILE-144-2.svg.
    const std::string path = map_file(settings.map, run.several, plan.band, ++run.maps_of_band[plan.band]);
    // Compares the open input with whatever the path names now, so it has to come before anything
    // is written there. For a stream there is no file to protect and the test is passed over.
    if (run.input >= 0 && platform::still_named(run.input, path)) {
        messages.command(path + ": is the log being scored; no map is drawn over it");
        messages.flag();
        return;
    }
    // What a map stopped part way left beside it goes first.
    platform::remove_left_temp_files(platform::dir_of(path));
    const std::string title = report::map_title(log.header.value("PCall"), plan.band, plan.home);
    const std::string svg = report::draw_map(report::scored_log_map(title, plan.home, plan.rule, marks));
    // A map that cannot be written makes the exit status 1 but takes nothing from the score, which
    // is already on its way out.
    if (const std::string why = report::write_whole(path, svg); !why.empty()) {
        messages.command(path + ": " + why);
        messages.flag();
    }
}

// Whatever path is taken, the held messages are flushed before it writes to out or returns, so
// they cannot run over into the next log. The reader's problems are added first and those from
// typed_contacts() later; the flush puts them in line order. The map comes last, as its marks need
// the scored rows or the duplicates found in printing.
Outcome score_one(const ScoreSettings& settings, const edi::EdiLog& log, Run& run, std::FILE* out,
                  Messages& messages) {
    const bool edi = run.edi;
    Outcome outcome;
    for (const edi::EdiProblem& problem : log.problems) messages.add(problem.line, problem.text);
    // Takes its line from the last problem listed, so a log with a count of unsaid ones must list
    // at least one. Standing at that line, and added after it, the remark follows the problem it
    // continues.
    if (log.unsaid > 0)
        messages.add(log.problems.back().line, std::to_string(log.unsaid) + " more problems in this log are not shown");
    const std::optional<LogPlan> plan = plan_log(settings, log, run.format, messages);
    if (!plan) {
        // Needed because the reason was said with now(), or by the reader, and neither of those
        // sets the flag.
        messages.flag();
        messages.flush();
        return outcome;
    }
    if (settings.check) {
        if (log.qsos.empty()) {
            nothing_in(log, run, messages);
            return outcome;
        }
        messages.flush();
        // A blank line parts two checks. It depends on what was written, not on the log's place in
        // the file, so a first log that was passed over leaves no empty line at the top.
        if (run.written) std::fputc('\n', out);
        crosscheck::CheckSettings check{plan->rule,           plan->band, plan->home, settings.multiplier,
                                        !settings.summary_only, true,       settings.identity};
        // Scored even under --summary, as write_check() and the map's marks both work from the
        // rows.
        const std::vector<crosscheck::ScoredQso> rows = crosscheck::score_qsos(check, log);
        const crosscheck::CheckCounts counts = crosscheck::write_check(check, log, rows, out);
        if (counts.flagged) messages.flag();
        if (!settings.map.empty()) draw_log_map(settings, log, *plan, checked_marks(log, rows), run, messages);
        outcome.scored = true;
        return outcome;
    }
    std::vector<long> contact_of;
    const std::vector<flow::TypedContact> contacts = typed_contacts(log, edi, messages, contact_of);
    // Also reached when every record was skipped; the reasons are still held, and nothing_in()
    // says them.
    if (contacts.empty()) {
        nothing_in(log, run, messages);
        return outcome;
    }
    messages.flush();
    // The km and iaru rules share the per-km scoring value and are told apart by the flag after
    // it. The band keeps its value in the cast because plan_log() has refused anything above 32767
    // for the printed log.
    const flow::PrintedContest contest{plan->home,
                                       static_cast<int16_t>(plan->band),
                                       plan->rule == scoring::Rule::rsgb ? scoring::scoring_rsgb
                                                                         : scoring::scoring_per_km,
                                       plan->rule == scoring::Rule::iaru,
                                       static_cast<int16_t>(settings.perpage),
                                       settings.escaped};
    // Has one entry per contact, not per record; printed_marks() gets from one to the other
    // through contact_of.
    std::vector<bool> dupes;
    if (const std::string failure = flow::print_log(contest, contacts, out, &dupes); !failure.empty()) {
        messages.command(failure);
        // Ends the whole run: score_stream() returns 1 at once, and neither this log's map nor a
        // later log follows.
        outcome.failed = true;
        return outcome;
    }
    if (!settings.map.empty()) draw_log_map(settings, log, *plan, printed_marks(log, contact_of, dupes), run, messages);
    outcome.scored = true;
    return outcome;
}

}  // namespace

std::string map_file(const std::string& given, bool several, int band, int of_band) {
    // With a single log the name is used exactly as given.
    if (!several) return given;
    const std::size_t slash = given.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The extension: from the last dot of the file's own name, not a dot it starts with.
    std::size_t dot = given.rfind('.');
    // A dot at or before the start of the file's own name is no extension, and the band then goes
    // at the end. For band 432, out.d/log.svg becomes out.d/log-432.svg, and out.d/log, whose only
    // dot is in the directory, becomes out.d/log-432.
    if (dot == std::string::npos || dot <= start) dot = given.size();
    std::string added = "-" + std::to_string(band) + (of_band > 1 ? "-" + std::to_string(of_band) : "");
    return given.substr(0, dot) + added + given.substr(dot);
}

int score_stream(const ScoreSettings& settings, std::FILE* in, std::FILE* out, std::FILE* err) {
    Messages messages(err, settings.name);
    edi::LineReader lines(in);
    // All logs are read before the first is scored, because their number decides the names of the
    // maps and whether an empty log is mentioned.
    const edi::BatchInput input = edi::read_batch_logs(lines, {}, settings.defaults);
    // A reading that broke off is refused whole: nothing has been written yet, and the logs
    // already read are not scored.
    if (const std::string why = edi::why_stopped(lines, input.ending); !why.empty()) {
        messages.now(0, why);
        return 2;
    }
    Run run{input.edi, input.format, input.logs.size() > 1, false, {}, -1};
    // Only a regular file is noted. A pipe, a terminal or a stream in memory leaves the -1 that
    // tells draw_log_map() there is nothing to compare.
    if (struct stat read {}; ::fstat(fileno(in), &read) == 0 && S_ISREG(read.st_mode))
        run.input = fileno(in);
    for (const edi::EdiLog& log : input.logs) {
        const Outcome outcome = score_one(settings, log, run, out, messages);
        if (outcome.failed) return 1;
        // Once true it stays true, so an empty log after a scored one does not undo it.
        run.written = run.written || outcome.scored;
    }
    // A buffered write may fail only when it is pushed out, so success cannot be claimed before
    // this flush. ferror() also catches an earlier failure that the flush does not report again.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        messages.command(std::string("cannot write the output: ") + std::strerror(errno));
        return 1;
    }
    // Comes after the output test, so a failed write gives 1 even when nothing was scored.
    if (!run.written) {
        messages.now(0, "nothing to score");
        return 2;
    }
    return messages.flagged() ? 1 : 0;
}

int score_log(const ScoreSettings& settings, const std::string& text, std::FILE* out, std::FILE* err) {
    // fmemopen() wants memory it may write to, and text is const. The copy must outlive the
    // stream, which is closed before the function returns.
    std::string copy = text;
    // fmemopen() may refuse a size of 0, so an empty text is read from /dev/null instead.
    std::FILE* in = copy.empty() ? std::fopen("/dev/null", "rb") : fmemopen(copy.data(), copy.size(), "rb");
    const int status = score_stream(settings, in, out, err);
    std::fclose(in);
    return status;
}

int score_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    ScoreSettings settings;
    bool help = false;
    const std::string problem = parse_score_options(argc, argv, settings, help);
    if (const std::optional<int> status = refused_or_helped(problem, help, "score", usage_text, out, err)) return *status;
    // A terminal is sent no byte of the log that it could take as control.
    settings.escaped = isatty(fileno(out)) == 1;
    std::string why;
    // "-" is the caller's stream; anything else is opened here, and a failure leaves its reason in
    // why.
    std::FILE* log = settings.name == "-" ? in : edi::open_input(settings.name, why);
    // Someone at a terminal who gave no file is told what the wait is for.
    if (log == in && isatty(fileno(in)) == 1) std::fputs("qrbtally score: reading the log from standard input\n", err);
    if (!log) {
        text::report_line(err, settings.name, 0, why);
        return 2;
    }
    const int status = score_stream(settings, log, out, err);
    // Only a file opened here is closed; in stays with the caller.
    if (log != in) std::fclose(log);
    return status;
}

int score_command(int argc, char** argv) {
    // Static because stdout goes on using it after this function has returned, up to the flush at
    // exit. It has to be handed over before anything is written to stdout.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return score_command(argc, argv, stdin, stdout, stderr);
}

}  // namespace qrb::cli
