// SPDX-License-Identifier: GPL-3.0-or-later
// Scoring a whole log with "qrbtally score": 1999 contacts typed into the
// flow, the printed log written out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "cli/score.h"
#include "record/limits.h"

namespace qrb::bench {

namespace {

std::string full_log() {
    std::mt19937 random(11);
    auto pick = [&](char first, int span) { return static_cast<char>(first + random() % span); };
    std::string log;
    for (int n = 1; n <= record::max_contacts; ++n) {
        // Every seventh callsign again, so the duplicate scan has work.
        const int call = n % 7 == 0 ? n / 7 : n;
        log.append("G").append(std::to_string(call)).append("XX ");
        log += std::string{pick('A', 18), pick('A', 18), pick('0', 10), pick('0', 10), pick('A', 24), pick('A', 24)};
        log += '\n';
    }
    return log;
}

void BM_ScoreFullLog(benchmark::State& state) {
    const std::string log = full_log();
    std::FILE* sink = std::fopen("/dev/null", "w");
    cli::ScoreSettings settings;
    settings.home = "IO91WM";
    settings.band = 144;
    settings.perpage = 25;
    for (auto _ : state) benchmark::DoNotOptimize(cli::score_log(settings, log, sink, sink));
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * record::max_contacts);
}
BENCHMARK(BM_ScoreFullLog)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qrb::bench

BENCHMARK_MAIN();
