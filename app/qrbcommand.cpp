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

#include "app/endoutput.h"
#include "app/ninedigits.h"
#include "app/options.h"
#include "app/printable.h"
#include "app/qrbcommandio.h"
#include "scoring/distance.h"
#include "scoring/locator.h"
#include "scoring/points.h"
#include "scoring/shown.h"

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
    "  --help      show this help\n"
    "\n"
    "Options may come anywhere, as --band 432 or --band=432; -- ends them.\n"
    "Exit status: 0 all scored, 2 a bad option or locator (with -, the other\n"
    "lines are still scored), 1 the output could not be written.\n";

struct Options {
    int16_t band = 144;
    int16_t scoring = scoringrsgb;
    bool tsv = false;
    std::vector<std::string_view> locators;
};

// Parses the words; an empty text means they are usable, else the message.
std::string parseoptions(int argc, char** argv, Options& options, bool& help) {
    static const std::vector<OptionSpec> known = {
        {"--tsv", ""}, {"--per-km", ""}, {"--band", "a value in MHz (50, 70, 144, 432 or 1296)"}};
    ParsedWords parsed;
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
    if (help) return {};
    const auto& words = options.locators;
    const bool fromstdin = words.size() == 1 && words[0] == "-";
    if (!fromstdin && words.size() != 2) return "give two locators, HOME and OTHER, or '-' to read pairs";
    return {};
}

std::string shown(unsigned char c) {
    if (c > ' ' && c < 127) return std::string(1, static_cast<char>(c));
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    return hex;
}

// Upper-cases a to z into `locator` and checks it; an empty text means the
// locator is good, else the message naming it and the place that failed.
std::string checklocator(std::string_view word, std::string& locator) {
    locator.assign(word);
    for (char& c : locator) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (locator.size() != 6) {
        return "locator '" + std::string(word) + "' is not six characters (it has " + std::to_string(word.size()) +
               ")";
    }
    const int place = firstbadplace(locator);
    if (place == 0) return {};
    return "locator '" + std::string(word) + "' has '" + shown(static_cast<unsigned char>(locator[place - 1])) +
           "' at position " + std::to_string(place) + " (allowed there: " + loclowest[place - 1] + " to " +
           lochighest[place - 1] + ")";
}

// Output gathered in one buffer and written in large pieces.
class Output {
public:
    explicit Output(std::FILE* out) : out_(out) { text_.reserve(1 << 17); }
    ~Output() { flush(); }
    void add(std::string_view s) { text_ += s; }
    void add(char c) { text_ += c; }
    void add(int value) {
        char buffer[16];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        text_.append(buffer, end);
    }
    // The stored 32-bit value as printf's %.9g writes it: enough digits to
    // name the float exactly.
    void add(float value) {
        char buffer[32];
        text_.append(buffer, writeninedigits(buffer, value));
    }
    void endline() {
        text_ += '\n';
        if (text_.size() >= (1 << 16)) flush();
    }
    void flush() {
        if (!text_.empty() && std::fwrite(text_.data(), 1, text_.size(), out_) != text_.size()) failed_ = true;
        text_.clear();
    }
    bool failed() {
        flush();
        return failed_ || std::fflush(out_) != 0 || std::ferror(out_);
    }

private:
    std::FILE* out_;
    std::string text_;
    bool failed_ = false;
};

void writepair(Output& out, const Options& options, const std::string& home, const std::string& other) {
    const LocatorConversion h = convertlocator(home);
    const LocatorConversion o = convertlocator(other);
    const GreatCircle path = greatcircle(h.loclat, h.loclong, o.loclat, o.loclong);
    const Score result = score(path.distkm, options.scoring, options.band, 0);
    if (options.tsv) {
        out.add(home);
        out.add('\t');
        out.add(other);
        for (const float value : {h.loclat, h.loclong, o.loclat, o.loclong, path.distkm, path.bearing}) {
            out.add('\t');
            out.add(value);
        }
        out.add('\t');
        out.add(shownkm(path.distkm));
        out.add('\t');
        out.add(shownbearing(path.bearing));
        out.add('\t');
        out.add(result.points);
    } else {
        out.add(home);
        out.add(" to ");
        out.add(other);
        out.add(": ");
        out.add(shownkm(path.distkm));
        out.add(" km, bearing ");
        out.add(shownbearing(path.bearing));
        out.add(" degrees, ");
        out.add(result.points);
        out.add(result.points == 1.0f ? " point (" : " points (");
        out.add(options.scoring == scoringperkm ? "per km, " : "RSGB bands, ");
        out.add(static_cast<int>(options.band));
        out.add(" MHz)");
    }
    out.endline();
}

// Splits a line into its blank-separated words, at most `limit` + 1.
int splitwords(std::string_view line, std::string_view* words, int limit) {
    int count = 0;
    std::size_t at = 0;
    while (count <= limit) {
        at = line.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r\n", at), line.size());
        words[count++] = line.substr(at, end - at);
        at = end;
    }
    return count;
}

int readpairs(std::FILE* in, std::FILE* err, Output& out, const Options& options) {
    int status = 0;
    char* line = nullptr;
    std::size_t capacity = 0;
    long number = 0;
    std::string home;
    std::string other;
    ssize_t length;
    while ((length = getline(&line, &capacity, in)) >= 0) {
        ++number;
        std::string_view words[3];
        const int count = splitwords(std::string_view(line, static_cast<std::size_t>(length)), words, 2);
        if (count == 0) continue;  // blank lines are passed over
        std::string problem;
        if (count != 2) {
            problem = count == 1 ? "only one locator: give HOME and OTHER" : "more than two words: give HOME and OTHER";
        } else if (problem = checklocator(words[0], home); problem.empty()) {
            problem = checklocator(words[1], other);
        }
        if (!problem.empty()) {
            std::fprintf(err, "qrbtally qrb: line %ld: %s\n", number, problem.c_str());
            status = 2;
            continue;
        }
        writepair(out, options, home, other);
    }
    const bool readfailed = std::ferror(in) != 0;
    std::free(line);
    if (readfailed) {
        std::fprintf(err, "qrbtally qrb: cannot read standard input: %s\n", std::strerror(errno));
        status = 2;
    }
    return status;
}

}  // namespace

int qrbcommand(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    Options options;
    bool help = false;
    if (const std::string problem = parseoptions(argc, argv, options, help); !problem.empty()) {
        usageproblem(err, "qrb", problem);
        return 2;
    }
    if (help) {
        std::fputs(usagetext, out);
        return endoutput(out, err, "qrbtally qrb");
    }

    int status = 0;
    {
        Output output(out);
        if (options.locators.size() == 1) {
            status = readpairs(in, err, output, options);
        } else {
            std::string home;
            std::string other;
            std::string problem = checklocator(options.locators[0], home);
            if (problem.empty()) problem = checklocator(options.locators[1], other);
            if (!problem.empty()) {
                std::fprintf(err, "qrbtally qrb: %s\n", problem.c_str());
                return 2;
            }
            writepair(output, options, home, other);
        }
        if (output.failed()) {
            std::fprintf(err, "qrbtally qrb: cannot write the output\n");
            return 1;
        }
    }
    return status;
}

int qrbcommand(int argc, char** argv) { return qrbcommand(argc, argv, stdin, stdout, stderr); }
