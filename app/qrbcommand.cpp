// A calculator on the command line: the same converter, distance and points
// rule as the contact screen, for one pair of locators or a stream of them.
#include "app/qrbcommand.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/qrbcommandio.h"
#include "app/qrbstream.h"
#include "scoring/points.h"

namespace {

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
    "  --help      show this help\n";

// The locators are views into argv, not copies, so the words must outlive this object.
struct Options {
    int16_t band = 144;
    int16_t scoring = scoringrsgb;
    bool tsv = false;
    std::vector<std::string_view> locators;
};

// Parses the words; an empty text means they are usable, else the message.
std::string parseoptions(int argc, char** argv, Options& options, bool& help) {
    // Starts at 0, so argv must begin with the first word after the command's name.
    for (int i = 0; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h") {
            help = true;
        } else if (word == "--tsv") {
            options.tsv = true;
        } else if (word == "--per-km") {
            options.scoring = scoringperkm;
        } else if (word == "--band" || word.starts_with("--band=")) {
            std::string_view value;
            if (word == "--band") {
                // The next word is taken as the value whatever it looks like: "--band --tsv" is
                // refused as the unknown band '--tsv'.
                if (i + 1 == argc) return "--band needs a value in MHz (50, 70, 144, 432 or 1296)";
                value = argv[++i];
            } else {
                // Seven is the length of "--band=".
                value = word.substr(7);
            }
            int mhz = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), mhz);
            // Three things are refused: text that isn't a number or doesn't fit an int, a number
            // with something after it ("144MHz" stops at the M), and a band that isn't known. This
            // comes before the narrowing to int16_t below.
            if (ec != std::errc() || end != value.data() + value.size() || !knownband(mhz)) {
                return "unknown band '" + std::string(value) + "': give 50, 70, 144, 432 or 1296";
            }
            options.band = static_cast<int16_t>(mhz);
        } else if (word.size() > 1 && word[0] == '-') {
            return "unknown option '" + std::string(word) + "'";
        } else {
            options.locators.push_back(word);
        }
    }
    // Help excuses missing locators, but not a bad option: the loop has read every word by now, so
    // "--help --bogus" is still refused.
    if (help) return {};
    const auto& words = options.locators;
    const bool fromstdin = words.size() == 1 && words[0] == "-";
    if (!fromstdin && words.size() != 2) return "give two locators, HOME and OTHER, or '-' to read pairs";
    return {};
}

}  // namespace

// The streams are parameters, so a caller can run the command on other files than the standard
// ones. Unusable words give status 2 with the usage on err, while a request for help prints the
// same text on out and gives 0; otherwise the status is that of the pair or stream call.
int qrbcommand(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    Options options;
    bool help = false;
    if (const std::string problem = parseoptions(argc, argv, options, help); !problem.empty()) {
        std::fprintf(err, "qrbtally qrb: %s\n%s", problem.c_str(), usagetext);
        return 2;
    }
    if (help) {
        std::fputs(usagetext, out);
        return 0;
    }

    const QrbSettings settings{options.band, options.scoring, options.tsv};
    // A single word can only be "-" here, since parseoptions refuses any other lone word; past
    // this line there are exactly two.
    if (options.locators.size() == 1) return qrbstream(in, out, err, settings);
    return qrbpair(options.locators[0], options.locators[1], out, err, settings);
}

int qrbcommand(int argc, char** argv) { return qrbcommand(argc, argv, stdin, stdout, stderr); }
