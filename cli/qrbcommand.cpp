// A calculator on the command line: the same converter, distance and points
// rule as the contact screen, for one pair of locators or a stream of them.
#include "cli/qrbcommand.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/endoutput.h"
#include "cli/options.h"
#include "cli/qrbstream.h"
#include "scoring/points.h"
#include "text/printable.h"

namespace {

// Turns the words after "qrb" into settings and passes them on to be scored, either as one pair or
// as a stream. parseoptions() fills Options and gives back a message, empty when the words are
// usable; qrbcommand() answers a problem first, then a request for help, and scores after that.
// What it returns is the exit status of whichever path was taken.
constexpr const char* usagetext =
    "Usage: qrbtally qrb HOME OTHER [--band MHZ] [--per-km] [--tsv]\n"
    "       qrbtally qrb [--band MHZ] [--per-km] [--tsv] -\n"
    "\n"
    "Distance, bearing and points from HOME to OTHER, two six-character\n"
    "locators in any case, as the contact screen scores them.\n"
    "\n"
    "  --band MHZ  50, 70, 144, 432 or 1296 (default 144); RSGB points stop\n"
    "              at 25 on 50 MHz\n"
    "  --per-km    one point per km instead of the RSGB distance bands\n"
    "  --tsv       one tab-separated line: home, other, homelat, homelong,\n"
    "              otherlat, otherlong, distkm, bearing, shown km, shown\n"
    "              bearing, points\n"
    "  -           read one \"HOME OTHER\" pair per line from standard input\n"
    "  --help      show this help\n"
    "\n"
    "Options may come anywhere, as --band 432 or --band=432; -- ends them.\n"
    "Exit status: 0 all scored, 2 a bad option or locator (with -, the other\n"
    "lines are still scored), 1 the output could not be written.\n";

struct Options {
    int16_t band = 144;
    int16_t scoring = scoringrsgb;
    bool tsv = false;
    // Views, not copies: the text they point at has to outlive the scoring call.
    std::vector<std::string_view> locators;
};

// Parses the words; an empty text means they are usable, else the message.
std::string parseoptions(int argc, char** argv, Options& options, bool& help) {
    static const std::vector<KnownOption> known = {
        {"--tsv", ""}, {"--per-km", ""}, {"--band", "a value in MHz (50, 70, 144, 432 or 1296)"}};
    ParsedWords parsed;
    // The words are split before any value is read; a problem found here leaves options and help
    // as the caller set them.
    if (std::string problem = parsewords(argc, argv, known, parsed); !problem.empty()) return problem;
    help = parsed.help;
    options.tsv = parsed.has("--tsv");
    if (parsed.has("--per-km")) options.scoring = scoringperkm;
    if (const auto value = parsed.value("--band")) {
        const std::optional<int> mhz = bandnumber(*value);
        if (!mhz) return "unknown band '" + printable(*value) + "': give " + std::string(bandchoices);
        options.band = static_cast<int16_t>(*mhz);
    }
    options.locators = parsed.words;
    // Help is let through before the words are counted, so that --help alone is not refused for
    // its missing locators.
    if (help) return {};
    const auto& words = options.locators;
    // "-" stands for the stream when it is the sole word; beside a second word it goes on as a
    // locator.
    const bool fromstdin = words.size() == 1 && words[0] == "-";
    if (!fromstdin && words.size() != 2) return "give two locators, HOME and OTHER, or '-' to read pairs";
    return {};
}

}  // namespace

int qrbcommand(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    Options options;
    bool help = false;
    // A problem outranks help, and nothing goes to out on this path.
    if (const std::string problem = parseoptions(argc, argv, options, help); !problem.empty()) {
        usageproblem(err, "qrb", problem);
        return 2;
    }
    if (help) {
        std::fputs(usagetext, out);
        return endoutput(out, err, "qrbtally qrb");
    }

    const QrbSettings settings{options.band, options.scoring, options.tsv};
    // A single word can be nothing but "-" here, as parseoptions() refuses any other lone word;
    // otherwise there are exactly two, so both indices below exist.
    if (options.locators.size() == 1) return qrbstream(in, out, err, settings);
    return qrbpair(options.locators[0], options.locators[1], out, err, settings);
}

int qrbcommand(int argc, char** argv) { return qrbcommand(argc, argv, stdin, stdout, stderr); }
