// SPDX-License-Identifier: GPL-3.0-or-later
// Reading EDI logs: a 20000-record file through the line reader and the
// EDI reader, and the same log checked under the IARU rule.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "cli/score.h"
#include "edi/batchlog.h"

namespace qrb::bench {

namespace {

// The seed is fixed, so each run reads the same text and timings can be compared. The header's
// record count matches the lines written below it.
std::string big_edi(int records) {
    std::mt19937 random(15);
    auto pick = [&](char first, int span) { return static_cast<char>(first + random() % span); };
    std::string text = "[REG1TEST;1]\r\nPCall=G4XYZ\r\nPWWLo=IO91WM\r\nPBand=144 MHz\r\n[QSORecords;" +
                       std::to_string(records) + "]\r\n";
    for (int n = 1; n <= records; ++n) {
        const std::string locator{pick('I', 4),  pick('M', 6),  pick('0', 10),
                                  pick('0', 10), pick('A', 24), pick('A', 24)};
        // The time field stays at four digits, 1000 to 2399, and n makes each callsign different.
        text += "261223;" + std::to_string(1000 + n % 1400) + ";G" + std::to_string(n) + "XX;1;59;" +
                std::to_string(n) + ";59;" + std::to_string(n) + ";;" + locator + ";100;;N;;\r\n";
    }
    return text + "[END;G4XYZ]\r\n";
}

void BM_ReadEdi(benchmark::State& state) {
    std::string text = big_edi(20000);
    for (auto _ : state) {
        // Reading uses up the stream, so each pass opens a new one over the same text; opening and
        // closing are timed too.
        std::FILE* in = fmemopen(text.data(), text.size(), "rb");
        edi::LineReader lines(in);
        benchmark::DoNotOptimize(edi::read_batch_logs(lines));
        std::fclose(in);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_ReadEdi)->Unit(benchmark::kMillisecond);

void BM_CheckEdiIaru(benchmark::State& state) {
    const std::string text = big_edi(20000);
    // Opened once outside the loop, which keeps it out of the timing.
    std::FILE* sink = std::fopen("/dev/null", "w");
    cli::ScoreSettings settings;
    settings.check = true;
    for (auto _ : state) benchmark::DoNotOptimize(cli::score_log(settings, text, sink, sink));
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_CheckEdiIaru)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qrb::bench

BENCHMARK_MAIN();
