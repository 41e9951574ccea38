// SPDX-License-Identifier: GPL-3.0-or-later
// A calculator on the command line: the same converter, distance and points
// rule as the contact screen, for one pair of locators or a stream of them.
//
// The calculator's stream: lines are read in blocks, the common line form
// is taken apart in place, pairs are scored a batch at a time, and each
// output line is written straight into one buffer. Everything a locator's
// row or column alone decides, down to its nine-digit text, is looked up.
#include "cli/qrb.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/endoutput.h"
#include "cli/options.h"
#include "cli/outputbuffer.h"
#include "cli/pairline.h"
#include "edi/linereader.h"
#include "scoring/locatortables.h"
#include "scoring/pairbatch.h"
#include "scoring/points.h"
#include "scoring/shown.h"
#include "text/ninedigits.h"
#include "text/printable.h"

namespace qrb::cli {

namespace {

// A float's nine-digit text in a fixed slot: copied whole, its length byte
// too, then the cursor moves by its length (at most 15 characters,
// "-1.17549435e-38"); what lies past the text is written over next.
struct FloatText {
    char text[15];
    unsigned char size;
};
static_assert(sizeof(FloatText) == 16, "one 16-byte copy");

FloatText float_text(float value) {
    char buffer[32];
    FloatText out{};
    out.size = static_cast<unsigned char>(text::write_nine_digits(buffer, value) - buffer);
    std::memcpy(out.text, buffer, out.size);
    return out;
}

char* put(char* at, const FloatText& text) {
    std::memcpy(at, &text, sizeof text);
    return at + text.size;
}

// What a line shows of its computed values, worked out for the whole batch
// before any line is written, so that the processor overlaps the pairs.
struct ShownValues {
    float distkm;
    float bearing;
    int km;
    int degrees;
    float points;
};

char* put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

char* put(char* at, int value) { return text::write_whole(at, value); }

// Points are whole numbers, whose nine-digit text is the integer itself
// below 10^9.
char* put_points(char* at, float points) {
    if (points >= 0.0f && points < 1e9f && points == static_cast<float>(static_cast<int>(points))) {
        return put(at, static_cast<int>(points));
    }
    return text::write_nine_digits(at, points);
}

struct CoordinateTexts {
    FloatText lat[scoring::locator_rows];
    FloatText lon[scoring::locator_columns];
};

const CoordinateTexts& coordinate_texts() {
    static const CoordinateTexts built = [] {
        CoordinateTexts out;
        const scoring::LocatorTables& tables = scoring::locator_tables();
        for (int i = 0; i < scoring::locator_rows; ++i) out.lat[i] = float_text(tables.rows[i].lat);
        for (int i = 0; i < scoring::locator_columns; ++i) out.lon[i] = float_text(tables.columns[i]);
        return out;
    }();
    return built;
}

// Pairs waiting to be scored, then written as lines in their order.
class PairScorer {
public:
    PairScorer(OutputBuffer& out, const QrbSettings& settings)
        : out_(out), settings_(settings), tables_(scoring::locator_tables()), texts_(coordinate_texts()) {}
    PairScorer(const PairScorer&) = delete;
    PairScorer& operator=(const PairScorer&) = delete;
    ~PairScorer() { flush(); }

    // The place for the next pair, which add() then takes.
    ParsedPair& next() { return pairs_[count_]; }

    void add(const ParsedPair& pair) {
        next() = pair;
        add();
    }

    void add() {
        if (++count_ == waiting) flush();
    }

    void flush() {
        // The ends are looked up for the whole batch in one loop of
        // independent loads, which the processor overlaps.
        for (std::size_t i = 0; i < count_; ++i) {
            const ParsedPair& pair = pairs_[i];
            scoring::PairEnds& ends = ends_[i];
            ends.one = tables_.rows[pair.home.row].terms;
            ends.two = tables_.rows[pair.other.row].terms;
            ends.long1 = tables_.columns[pair.home.column];
            ends.long2 = tables_.columns[pair.other.column];
        }
        scoring::great_circles(ends_, paths_, count_);
        for (std::size_t i = 0; i < count_; ++i) {
            const scoring::GreatCircle& path = paths_[i];
            ShownValues& shown = shown_[i];
            shown.distkm = path.distkm;
            shown.bearing = path.bearing;
            shown.km = scoring::shown_km(path.distkm);
            shown.degrees = scoring::shown_bearing(path.bearing);
            shown.points = points(path);
        }
        for (std::size_t i = 0; i < count_; ++i) {
            if (i + texts_ahead < count_) prefetch_texts(pairs_[i + texts_ahead]);
            char* at = out_.cursor();
            at = settings_.tsv ? write_tsv(at, pairs_[i], shown_[i]) : write_human(at, pairs_[i], shown_[i]);
            *at++ = '\n';
            out_.commit(at);
        }
        count_ = 0;
    }

private:
    static constexpr std::size_t waiting = 256;
    // How many lines ahead of the one being written its coordinate texts
    // are asked for: they are read at random from tables larger than the
    // nearest cache.
    static constexpr std::size_t texts_ahead = 4;

    void prefetch_texts(const ParsedPair& pair) const {
        __builtin_prefetch(&texts_.lat[pair.home.row]);
        __builtin_prefetch(&texts_.lon[pair.home.column]);
        __builtin_prefetch(&texts_.lat[pair.other.row]);
        __builtin_prefetch(&texts_.lon[pair.other.column]);
    }

    // The stream keeps no longest distance: the points rule alone.
    float points(const scoring::GreatCircle& path) const {
        return scoring::points_rule(path.distkm, settings_.scoring, settings_.band).points;
    }

    // home, other, homelat, homelong, otherlat, otherlong, distkm, bearing,
    // shown km, shown bearing, points.
    char* write_tsv(char* at, const ParsedPair& pair, const ShownValues& shown) const {
        at = put(at, std::string_view(pair.home.text, 6));
        *at++ = '\t';
        at = put(at, std::string_view(pair.other.text, 6));
        *at++ = '\t';
        at = put(at, texts_.lat[pair.home.row]);
        *at++ = '\t';
        at = put(at, texts_.lon[pair.home.column]);
        *at++ = '\t';
        at = put(at, texts_.lat[pair.other.row]);
        *at++ = '\t';
        at = put(at, texts_.lon[pair.other.column]);
        *at++ = '\t';
        at = text::write_nine_digits(at, shown.distkm);
        *at++ = '\t';
        at = text::write_nine_digits(at, shown.bearing);
        *at++ = '\t';
        at = put(at, shown.km);
        *at++ = '\t';
        at = put(at, shown.degrees);
        *at++ = '\t';
        return put_points(at, shown.points);
    }

    char* write_human(char* at, const ParsedPair& pair, const ShownValues& shown) const {
        const float result = shown.points;
        at = put(at, std::string_view(pair.home.text, 6));
        at = put(at, " to ");
        at = put(at, std::string_view(pair.other.text, 6));
        at = put(at, ": ");
        at = put(at, shown.km);
        at = put(at, " km, bearing ");
        at = put(at, shown.degrees);
        at = put(at, " degrees, ");
        at = put_points(at, result);
        at = put(at, result == 1.0f ? " point (" : " points (");
        at = put(at, settings_.scoring == scoring::scoring_per_km ? "per km, " : "RSGB bands, ");
        at = put(at, static_cast<int>(settings_.band));
        return put(at, " MHz)");
    }

    OutputBuffer& out_;
    const QrbSettings& settings_;
    const scoring::LocatorTables& tables_;
    const CoordinateTexts& texts_;
    ParsedPair pairs_[waiting];
    scoring::PairEnds ends_[waiting];
    scoring::GreatCircle paths_[waiting];
    ShownValues shown_[waiting];
    std::size_t count_ = 0;
};

int finish(OutputBuffer& output, std::FILE* err, int status) {
    if (output.failed()) {
        std::fprintf(err, "qrbtally qrb: cannot write the output: %s\n",
                     output.error() != 0 ? std::strerror(output.error()) : "write error");
        return 1;
    }
    return status;
}

}  // namespace

int qrb_stream(std::FILE* in, std::FILE* out, std::FILE* err, const QrbSettings& settings) {
    int status = 0;
    auto output = std::make_unique<OutputBuffer>(out);
    {
        auto scorer = std::make_unique<PairScorer>(*output, settings);
        // A stream of pairs may be of any length, and a control byte in a
        // line is refused with that line: only a NUL says it is no text.
        edi::LineReader reader(in, {longest_pair_line, edi::LineLimits::no_total_cap, edi::NotText::nul});
        std::string_view line;
        ParsedPair pair;
        std::string problem;
        for (;;) {
            // The common lines straight from the block, then one line of
            // any form the general way.
            const std::string_view block = reader.unread();
            std::size_t at = 0;
            long lines = 0;
            while (const std::size_t taken = parse_fixed_line(block.data() + at, block.size() - at, scorer->next())) {
                scorer->add();
                at += taken;
                ++lines;
            }
            reader.taken(at, lines);
            const edi::LineReader::Got got = reader.next(line);
            if (got == edi::LineReader::Got::failed) {
                std::fprintf(err, "qrbtally qrb: cannot read standard input: %s\n", std::strerror(reader.error()));
                status = 2;
            } else if (got != edi::LineReader::Got::line && got != edi::LineReader::Got::end) {
                text::report_line(err, "<stdin>", reader.number() + 1, edi::why_stopped(reader, got));
                status = 2;
            }
            if (got != edi::LineReader::Got::line) break;
            LineKind kind = LineKind::refused;
            if (reader.cut()) {
                problem = "line longer than " + std::to_string(longest_pair_line) + " bytes: give HOME and OTHER";
            } else {
                kind = parse_pair_line(line, pair, problem);
            }
            if (kind == LineKind::pair) {
                scorer->add(pair);
            } else if (kind == LineKind::refused) {
                std::fprintf(err, "qrbtally qrb: line %ld: %s\n", reader.number(), problem.c_str());
                status = 2;
            }
        }
    }
    return finish(*output, err, status);
}

int qrb_pair(std::string_view home, std::string_view other, std::FILE* out, std::FILE* err,
            const QrbSettings& settings) {
    ParsedPair pair;
    std::string problem = check_locator(home, pair.home);
    if (problem.empty()) problem = check_locator(other, pair.other);
    if (!problem.empty()) {
        std::fprintf(err, "qrbtally qrb: %s\n", problem.c_str());
        return 2;
    }
    auto output = std::make_unique<OutputBuffer>(out);
    PairScorer(*output, settings).add(pair);
    return finish(*output, err, 0);
}

namespace {

constexpr const char* usage_text =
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
    int16_t scoring = scoring::scoring_rsgb;
    bool tsv = false;
    std::vector<std::string_view> locators;
};

// Parses the words; an empty text means they are usable, else the message.
std::string parse_options(int argc, char** argv, Options& options, bool& help) {
    static const std::vector<KnownOption> known = {
        {"--tsv", ""}, {"--per-km", ""}, {"--band", "a value in MHz (50, 70, 144, 432 or 1296)"}};
    ParsedWords parsed;
    if (std::string problem = parse_words(argc, argv, known, parsed); !problem.empty()) return problem;
    help = parsed.help;
    options.tsv = parsed.has("--tsv");
    if (parsed.has("--per-km")) options.scoring = scoring::scoring_per_km;
    if (const auto value = parsed.value("--band")) {
        const std::optional<int> mhz = band_number(*value);
        if (!mhz) return "unknown band '" + text::printable(*value) + "': give " + std::string(band_choices);
        options.band = static_cast<int16_t>(*mhz);
    }
    options.locators = parsed.words;
    if (help) return {};
    const auto& words = options.locators;
    const bool from_stdin = words.size() == 1 && words[0] == "-";
    if (!from_stdin && words.size() != 2) return "give two locators, HOME and OTHER, or '-' to read pairs";
    return {};
}

}  // namespace

int qrb_command(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
    Options options;
    bool help = false;
    const std::string problem = parse_options(argc, argv, options, help);
    if (const std::optional<int> status = refused_or_helped(problem, help, "qrb", usage_text, out, err)) return *status;

    const QrbSettings settings{options.band, options.scoring, options.tsv};
    if (options.locators.size() == 1) return qrb_stream(in, out, err, settings);
    return qrb_pair(options.locators[0], options.locators[1], out, err, settings);
}

int qrb_command(int argc, char** argv) { return qrb_command(argc, argv, stdin, stdout, stderr); }

}  // namespace qrb::cli
