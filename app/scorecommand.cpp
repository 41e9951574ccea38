/*
 * Scores a whole contest log in one run by turning it into key presses for the interactive flow,
 * so the printed log comes from the same steps as a typed session. The words are parsed into
 * Options, the input is read whole into one string, and scorelog splits that into contacts and
 * notes. Contacts that fail the checks become notes on standard error; the rest are queued as keys
 * before the flow starts. Status 2 means unusable words, input or lines, and 1 a run that broke
 * off.
 */
#include "app/scorecommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/batchlog.h"
#include "app/contest.h"
#include "app/endoutput.h"
#include "app/flow.h"
#include "console/console.h"
#include "console/queuedkeys.h"
#include "platform/filedisk.h"
#include "platform/streamprinter.h"
#include "scoring/locator.h"
#include "scoring/points.h"

namespace {

// Most contacts accepted in one run. The number is written out again in scorelog's message, as
// calllength is in callsignproblem's, so change them together.
constexpr int maxcontacts = 1999;
constexpr int calllength = 13;

void usage(std::FILE* out) {
    std::fputs(
        "Usage: qrbtally score --home LOCATOR [--band MHZ] [--per-km] [--per-page N] [FILE|-]\n"
        "\n"
        "Reads a contest log and writes its printed log to standard output: the\n"
        "header, one line per contact with duplicates marked, page totals and the\n"
        "total score, exactly as the interactive program prints them.\n"
        "\n"
        "The log is one contact per line, \"CALLSIGN LOCATOR\" (the locator may be\n"
        "NIL; blank lines and lines starting with # are skipped), or an EDI\n"
        "(REG1TEST) file, whose PWWLo= and PBand= give the home locator and the\n"
        "band unless --home and --band are given.\n"
        "\n"
        "  --home LOCATOR  the home station's six-character locator\n"
        "  --band MHZ      50, 70, 144 (the default), 432 or 1296\n"
        "  --per-km        one point per km instead of the RSGB distance bands\n"
        "  --per-page N    page totals every N contacts: 25, 30, 35 or 40\n"
        "\n"
        "A line that cannot be scored (a locator the locator field would refuse, a\n"
        "callsign longer than its 13 places) is reported on standard error with its\n"
        "line number and skipped; the exit status is then 2. An EDI record with no\n"
        "locator is logged as NIL, with a word on standard error.\n",
        out);
}

// Why the locator would be refused at the locator field, or "" when it is
// taken.
std::string locatorproblem(const std::string& typed) {
    // Upper case is for the check alone: the messages quote the word as it was given. NIL must be
    // let through before the length test, which would refuse its three characters.
    const std::string locator = uppercase(typed);
    if (locator == "NIL") return "";
    if (locator.size() != 6) return "locator '" + typed + "' is not six characters";
    if (firstbadplace(locator) != 0) return "locator '" + typed + "' has a character out of range";
    return "";
}

std::string callsignproblem(const std::string& call) {
    if (call.size() > calllength) return "callsign '" + call + "' is longer than 13 characters";
    // Callsigns are later queued as key presses, so a carriage return or escape inside one would
    // act as a key and shift all that follows. unsigned char keeps bytes above 127 from turning
    // negative and counting as below 32.
    for (unsigned char ch : call)
        if (ch < 32 || ch == 127) return "callsign '" + call + "' holds a control character";
    return "";
}

struct Options : ScoreSettings {
    std::string file = "-";
};

// Returns false (after saying why) when the words are not usable.
bool parse(int argc, char** argv, Options& options, bool& help) {
    bool havefile = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value matches none of the value branches and ends as
        // "unexpected", so argv is not read past argc.
        const bool hasvalue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            help = true;
            return true;
        } else if (arg == "--home" && hasvalue) {
            options.home = argv[++i];
        } else if (arg == "--band" && hasvalue) {
            options.band = std::atoi(argv[++i]);
            if (!knownband(options.band)) {
                std::fprintf(stderr, "qrbtally score: --band takes 50, 70, 144, 432 or 1296, not '%s'\n", argv[i]);
                return false;
            }
        } else if (arg == "--per-km") {
            options.perkm = true;
        } else if (arg == "--per-page" && hasvalue) {
            options.perpage = std::atoi(argv[++i]);
            if (options.perpage != 25 && options.perpage != 30 && options.perpage != 35 && options.perpage != 40) {
                std::fprintf(stderr, "qrbtally score: --per-page takes 25, 30, 35 or 40, not '%s'\n", argv[i]);
                return false;
            }
        } else if ((arg == "-" || arg[0] != '-') && !havefile) {
            // A lone "-" counts as a file name, not an option; a second file falls through to the
            // refusal below.
            options.file = arg;
            havefile = true;
        } else {
            std::fprintf(stderr, "qrbtally score: unexpected '%s'\n", arg.c_str());
            return false;
        }
    }
    return true;
}

bool readinput(const std::string& file, std::string& text) {
    std::ostringstream content;
    if (file == "-") {
        content << std::cin.rdbuf();
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "qrbtally score: cannot read '%s': %s\n", file.c_str(), std::strerror(errno));
            return false;
        }
        content << in.rdbuf();
    }
    text = content.str();
    return true;
}

}  // namespace

int scorecommand(int argc, char** argv) {
    Options options;
    bool help = false;
    if (!parse(argc, argv, options, help)) {
        usage(stderr);
        return 2;
    }
    if (help) {
        usage(stdout);
        return endoutput(stdout, stderr, "qrbtally score");
    }
    std::string text;
    if (!readinput(options.file, text)) return 2;
    // The buffer must outlive this function because stdout is still flushed at exit, so it is
    // static. setvbuf must also come before the first write to the stream.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return scorelog(options, text, stdout, stderr);
}

int scorelog(const ScoreSettings& settings, const std::string& text, std::FILE* out, std::FILE* err) {
    const BatchLog log = readbatchlog(text);
    const std::string home = uppercase(settings.home.empty() ? log.homelocator : settings.home);
    if (home.empty()) {
        std::fputs("qrbtally score: no home locator: give --home LOCATOR\n", err);
        return 2;
    }
    // NIL is tested here because locatorproblem accepts it: a contact may lack a place, the home
    // station may not.
    const std::string homeproblem = home == "NIL" ? "locator 'NIL' is not a place" : locatorproblem(home);
    if (!homeproblem.empty()) {
        std::fprintf(err, "qrbtally score: home %s\n", homeproblem.c_str());
        return 2;
    }
    // A PBand= that gives no known band stops the run rather than falling through to 144 below; a
    // log with no PBand= does get 144. A band in the settings skips this check.
    if (!settings.band && !log.bandtext.empty() && !log.band) {
        std::fprintf(err, "qrbtally score: PBand=%s is not a band qrbtally scores (50, 70, 144, 432 or 1296 MHz); "
                          "give --band\n", log.bandtext.c_str());
        return 2;
    }
    const int band = settings.band ? settings.band : (log.band ? log.band : 144);

    std::vector<LineNote> notes = log.notes;

    // The contacts are typed into the flow as an operator would type them.
    QueuedKeys keys;
    keys.type(home + "\r");
    int typed = 0;
    for (const LoggedContact& contact : log.contacts) {
        std::string problem = callsignproblem(contact.callsign);
        if (problem.empty()) problem = locatorproblem(contact.locator);
        // typed counts accepted contacts, so skipped lines use up no places; the 2000th good
        // contact is the first refused here.
        if (problem.empty() && typed == maxcontacts) problem = "the log already holds 1999 contacts";
        if (!problem.empty()) {
            notes.push_back({contact.line, problem + "; skipped", true});
            continue;
        }
        // The y goes between contacts, not before the first. Two contacts queue as home, call,
        // locator, y, call, locator, with a return after each field.
        if (typed > 0) keys.type("y");
        keys.type(contact.callsign + "\r" + contact.locator + "\r");
        ++typed;
    }
    // The words about the log, in the order of its lines.
    std::stable_sort(notes.begin(), notes.end(), [](const LineNote& a, const LineNote& b) { return a.line < b.line; });
    bool refused = false;
    for (const LineNote& note : notes) {
        std::fprintf(err, "qrbtally score: line %d: %s\n", note.line, note.text.c_str());
        refused = refused || note.refused;
    }

    // Then to the log menu, the total score, and quit. With no contact the
    // log menu cannot be reached: quit from the callsign field, leaving the
    // header alone, as a run with nothing typed in prints.
    keys.type(typed > 0 ? "n35y" : "\x1by");

    // The settings go straight into the contest because the flow is entered at homeloc. The
    // largest values, 1296 and 40, fit in 16 bits.
    Contest contest;
    contest.printeron = 1;
    contest.band = static_cast<int16_t>(band);
    contest.scoring = settings.perkm ? 1 : 0;
    contest.pagetotals = settings.perpage ? "Y" : "N";
    contest.perpage = static_cast<int16_t>(settings.perpage);

    SilentSpeaker speaker;
    Console console(keys, speaker);
    StreamPrinter printer(out);
    FileDisk disk;
    Program program{contest, console, printer, disk};
    try {
        runflow(program, Step::homeloc);
        // Closed inside the try, so a write failure thrown at this point is also reported with
        // status 1.
        printer.close();
    } catch (const StreamWriteFailed& failure) {
        std::fprintf(err, "qrbtally score: cannot write the printed log: %s\n", failure.what());
        return 1;
    } catch (const KeysRunOut&) {
        std::fputs("qrbtally score: the log could not be typed in completely\n", err);
        return 1;
    }
    return refused ? 2 : 0;
}
