// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's stream and its parts: one pair scored step by step, the
// same pairs a batch at a time, the nine-digit float text, and the whole
// stream on a million pairs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cli/pairline.h"
#include "cli/qrb.h"
#include "scoring/distance.h"
#include "scoring/locator.h"
#include "scoring/pairbatch.h"
#include "text/ninedigits.h"

namespace qrb::bench {

namespace {

std::string random_locator(std::mt19937& random) {
    auto pick = [&](char first, int span) { return static_cast<char>(first + random() % span); };
    return {pick('A', 18), pick('A', 18), pick('0', 10), pick('0', 10), pick('A', 24), pick('A', 24)};
}

struct Coordinates {
    float homelat, homelong, otherlat, otherlong;
};

std::vector<Coordinates> random_pairs(std::size_t count) {
    std::mt19937 random(5);
    std::vector<Coordinates> out;
    for (std::size_t i = 0; i < count; ++i) {
        const scoring::LocatorConversion h = scoring::convert_locator(random_locator(random));
        const scoring::LocatorConversion o = scoring::convert_locator(random_locator(random));
        out.push_back({h.loclat, h.loclong, o.loclat, o.loclong});
    }
    return out;
}

void BM_OnePair(benchmark::State& state) {
    const auto pairs = random_pairs(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        const Coordinates& c = pairs[i++ & 4095];
        benchmark::DoNotOptimize(scoring::great_circle(c.homelat, c.homelong, c.otherlat, c.otherlong));
    }
}
BENCHMARK(BM_OnePair);

// Time per pair of a batch whose latitude terms are already at hand, on
// the widest vector unit (0) and on the one every processor has (1).
void BM_BatchPerPair(benchmark::State& state) {
    const auto pairs = random_pairs(4096);
    std::vector<scoring::PairEnds> ends;
    ends.reserve(pairs.size());
    for (const auto& c : pairs) ends.push_back(scoring::pair_ends(c.homelat, c.homelong, c.otherlat, c.otherlong));
    std::vector<scoring::GreatCircle> out(ends.size());
    const auto count = static_cast<std::size_t>(state.range(0));
    scoring::BatchSettings settings;
    settings.widest = state.range(1) == 0;
    std::size_t at = 0;
    for (auto _ : state) {
        scoring::great_circles_with(ends.data() + at, out.data() + at, count, settings);
        benchmark::DoNotOptimize(out.data());
        at = (at + count) % (ends.size() - count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BatchPerPair)->Args({256, 0})->Args({256, 1});

// The distances and bearings of random pairs, one after the other.
std::vector<float> computed_values() {
    std::vector<float> values;
    for (const auto& c : random_pairs(4096)) {
        const scoring::GreatCircle g = scoring::great_circle(c.homelat, c.homelong, c.otherlat, c.otherlong);
        values.push_back(g.distkm);
        values.push_back(g.bearing);
    }
    return values;
}

// Each value written in turn into one buffer (the count of values is a
// power of two).
template <class Value, class Write>
void write_each(benchmark::State& state, const std::vector<Value>& values, Write write) {
    char text[32];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(write(text, values[i++ & (values.size() - 1)]));
        benchmark::ClobberMemory();
    }
}

void BM_NineDigits(benchmark::State& state) {
    write_each(state, computed_values(), [](char* text, float value) { return text::write_nine_digits(text, value); });
}
BENCHMARK(BM_NineDigits);

void BM_FixedLine(benchmark::State& state) {
    std::mt19937 random(3);
    std::vector<std::string> lines;
    lines.reserve(4096);
    for (int i = 0; i < 4096; ++i) lines.push_back(random_locator(random) + " " + random_locator(random));
    cli::ParsedPair pair;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cli::parse_fixed_pair(lines[i++ & 4095], pair));
        benchmark::DoNotOptimize(pair);
    }
}
BENCHMARK(BM_FixedLine);

// The whole numbers a line shows: km, degrees and points.
void BM_WholeText(benchmark::State& state) {
    std::vector<int> values;
    for (const float v : computed_values()) values.push_back(static_cast<int>(v));
    write_each(state, values, [](char* text, int value) { return text::write_whole(text, value); });
}
BENCHMARK(BM_WholeText);

// Common lines taken one after another from a read block, per line.
void BM_CommonLinesFromABlock(benchmark::State& state) {
    std::mt19937 random(4);
    std::string block;
    for (int i = 0; i < 4096; ++i)
        block += random_locator(random) + " " + random_locator(random) + (i % 3 ? "\n" : "\r\n");
    cli::ParsedPair pair;
    for (auto _ : state) {
        std::size_t at = 0;
        while (const std::size_t taken = cli::parse_fixed_line(block.data() + at, block.size() - at, pair)) {
            benchmark::DoNotOptimize(pair);
            at += taken;
        }
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_CommonLinesFromABlock);

// "qrb -" on a million random pairs from a fixed seed, to /dev/null, as
// tab-separated rows (tsv 1) and as human lines (tsv 0), the locators split
// by a space (tab 0) or by a tab (tab 1), as a spreadsheet exports them;
// "per_pair" is the time of one pair, reading and writing included.
// Counted by callgrind on 100,000 such pairs, the whole command less its
// run on an empty input takes about 756 instructions a pair as rows split
// by a space, 758 split by a tab and 771 by two spaces, and 570 as lines,
// with the AVX2 batch (some 230 more with the batch of every x86-64
// processor).
void BM_StreamMillionPairs(benchmark::State& state) {
    constexpr int pairs = 1000000;
    std::mt19937 random(2026);
    std::string input;
    const char* const blank = state.range(1) == 1 ? "\t" : " ";
    for (int i = 0; i < pairs; ++i) input.append(random_locator(random)).append(blank).append(random_locator(random)).append("\n");
    std::FILE* sink = std::fopen("/dev/null", "w");
    const cli::QrbSettings settings{144, scoring::scoring_rsgb, state.range(0) == 1};
    for (auto _ : state) {
        std::FILE* in = fmemopen(input.data(), input.size(), "r");
        benchmark::DoNotOptimize(cli::qrb_stream(in, sink, sink, settings));
        std::fclose(in);
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * pairs);
    state.counters["per_pair"] =
        benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamMillionPairs)
    ->ArgNames({"tsv", "tab"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qrb::bench

BENCHMARK_MAIN();
